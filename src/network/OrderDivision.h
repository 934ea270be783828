#pragma once

#include "network/Marlo.h"
#include "network/ProofList.h"

// One order in full, as the order detail reply gives it; the person fields describe the
// other member of the order. Time texts hold milliseconds since 1970.
//
// The recommender's name and login code read as "" rather than null, so they are kept
// behind accessors; every other field is plain. theOrderState is computed on every read
// and is never mapped: a reply key of that name changes nothing.
class OrderDivision final : public Marlo
{
public:
    int reportAndComplain = 0;
    int theState = 0;
    QString flowNumber;
    QString datetime;       // application time of the request the order belongs to
    QString createDatetime; // when the order was paired
    double theCount = 0;
    QString realName;
    QString loginCode;
    QString phoneNumber;
    QString recommemderPhone;
    QList<ProofList> proofList;
    QString timeoutDatetime; // deadline of the order's current step

    quint64 theOrderState() const;
    void setTheOrderState(quint64) { }

    // The stored text, or "" when it is absent or empty.
    QString recommemderName() const;
    void setRecommemderName(const QString &name) { m_recommemderName = name; }
    QString recommemderLoginCode() const;
    void setRecommemderLoginCode(const QString &loginCode) { m_recommemderLoginCode = loginCode; }

    OrderDivision() = default;
    explicit OrderDivision(const QJsonObject &json, MarloError *error = nullptr) { marloImport(json, error); }
    explicit OrderDivision(const QString &jsonText, MarloError *error = nullptr)
    {
        marloImportText(jsonText, error);
    }
    static const MarloClass &marloStaticClass();
    const MarloClass &marloClass() const override { return marloStaticClass(); }

private:
    QString m_recommemderName;
    QString m_recommemderLoginCode;
};
