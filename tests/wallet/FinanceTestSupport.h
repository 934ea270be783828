/*
 * Shared helpers for the finance view tests: a delegate that records what the chart and tool views
 * report, and two builders of day data. One builder returns model objects and the other returns
 * the raw JSON of a bonus reply.
 */
#pragma once

#include "wallet/BonusDailyEarningList.h"
#include "wallet/FinanceChartViewDelegate.h"
#include "wallet/FinanceToolViewDelegate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>

// Records what the finance header and grid tell their controller.
class RecordingFinanceDelegate final : public QObject,
                                       public FinanceChartViewDelegate,
                                       public FinanceToolViewDelegate
{
public:
    // Incremented once per tap on the share-tickets button; starts at zero.
    int ticketTaps = 0;
    // Tags are kept in the order they were reported, duplicates included.
    QList<int> tags;

    void theFinanceChartShareTicketsButtonDidOnclick() override { ++ticketTaps; }
    void theFinanceChartViewDidOnTap(int tag) override { tags.append(tag); }
};

// Days with the given counts, as models: month 3 from day 3 unless given.
inline QList<BonusDailyEarningList> daysWithCounts(const QList<double> &counts, const QString &month = QStringLiteral("3"),
                                                   int firstDay = 3)
{
    QList<BonusDailyEarningList> days;
    for (int i = 0; i < counts.size(); ++i) {
        BonusDailyEarningList day;
        day.theCount = counts.at(i);
        day.yeare = QStringLiteral("2026");
        day.month = month;
        // Day i is numbered firstDay + i, so counts {1, 2} with the defaults give days 3 and 4 of
        // month 3. The year text is fixed.
        day.day = QString::number(firstDay + i);
        days.append(day);
    }
    return days;
}

// The reply of the bonus request with those counts (month 12 from day 8).
inline QByteArray bonusReply(const QList<double> &counts)
{
    QJsonArray list;
    for (int i = 0; i < counts.size(); ++i) {
        // Each count becomes one day with the same year, month and numbering that modelOf builds
        // in the helper test.
        list.append(QJsonObject{{QStringLiteral("theCount"), counts.at(i)},
                                {QStringLiteral("yeare"), QStringLiteral("2026")},
                                {QStringLiteral("month"), QStringLiteral("12")},
                                {QStringLiteral("day"), QString::number(8 + i)}});
    }
    // The reply is compact JSON with result success, an empty info, and the days under
    // bonusDailyEarningList.
    return QJsonDocument(QJsonObject{{QStringLiteral("result"), QStringLiteral("success")},
                                     {QStringLiteral("info"), QStringLiteral("")},
                                     {QStringLiteral("bonusDailyEarningList"), list}})
        .toJson(QJsonDocument::Compact);
}
