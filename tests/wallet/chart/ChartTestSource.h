/*
 * Answers the chart's data-source questions in tests from public fields that a test fills before
 * calling strokeChart. An optional field left unset makes its answer nullopt, so the chart's own
 * fallback gets exercised; the per-index answers are then unanswered as well. xLabelQuestions lets
 * a test see how often a drawing asked for the x labels.
 */
#pragma once

#include "wallet/chart/QoroChartDataSource.h"

#include <QObject>

// A data source whose answers a test sets; an unset optional answer stays unanswered.
class ChartTestSource final : public QObject, public QoroChartDataSource
{
public:
    QStringList xLabels;
    QList<QStringList> yValues;
    std::optional<QList<QColor>> colors;
    std::optional<Range> range;
    std::optional<Range> highlight;
    std::optional<QList<bool>> horizonLines;
    std::optional<QList<bool>> maxMin;
    int xLabelQuestions = 0;

    QStringList chartConfigAxisXLabel(QoroChart *) override
    {
        ++xLabelQuestions;
        return xLabels;
    }
    QList<QStringList> chartConfigAxisYValue(QoroChart *) override { return yValues; }
    std::optional<QList<QColor>> chartConfigColors(QoroChart *) override { return colors; }
    std::optional<Range> chartRange(QoroChart *) override { return range; }
    std::optional<Range> chartHighlightRangeInLine(QoroChart *) override { return highlight; }
    std::optional<bool> chartShowHorizonLineAtIndex(QoroChart *, int index) override
    {
        if (!horizonLines)
            return std::nullopt;
        // QList::value gives false for an index past the list, so a chart asking about more lines
        // than were set sees those switched off.
        return horizonLines->value(index);
    }
    std::optional<bool> chartShowMaxMinAtIndex(QoroChart *, int index) override
    {
        if (!maxMin)
            return std::nullopt;
        return maxMin->value(index);
    }

    // Seven days as the finance header hands them over.
    void setSevenDays(const QStringList &values)
    {
        xLabels = {QStringLiteral("3.3"), QStringLiteral("3.4"), QStringLiteral("3.5"), QStringLiteral("3.6"),
                   QStringLiteral("3.7"), QStringLiteral("3.8"), QStringLiteral("3.9")};
        // A single series, one value per day label.
        yValues = {values};
    }
};
