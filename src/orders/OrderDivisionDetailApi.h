#pragma once

#include "network/KXRequest.h"

// One order in full; the type is "payout" for the payer's view, "harvest" for the harvester's.
class OrderDivisionDetailApi final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderDivisionDetailApi)
public:
    OrderDivisionDetailApi(const QString &orderId, const QString &type);

    QString requestUrl() const override { return QStringLiteral("tuOrderDivisionDetail.tuhtml"); }
    KXParameters requestParameters() const override;

    QString orderId() const { return m_orderId; }
    QString type() const { return m_type; }

private:
    const QString m_orderId;
    const QString m_type;
};
