#pragma once

#include "network/KXRequest.h"

// One order the member has taken over, with the receiver's identity and accounts.
class OrderDivisionForTakingOverDetailAPI final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderDivisionForTakingOverDetailAPI)
public:
    explicit OrderDivisionForTakingOverDetailAPI(const QString &orderId);

    QString requestUrl() const override { return QStringLiteral("tuOrderDivisionForTakingOverDetail.tuhtml"); }
    KXParameters requestParameters() const override;

    QString orderId() const { return m_orderId; }

private:
    const QString m_orderId;
};
