#pragma once

#include "network/KXRequest.h"

// The harvester approves an order. Takes the safe password as typed and sends its digest.
class OrderDivisionApproveApi final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderDivisionApproveApi)
public:
    OrderDivisionApproveApi(const QString &orderId, const QString &password);

    QString requestUrl() const override { return QStringLiteral("tuOrderDivisionApprove.tuhtml"); }
    KXParameters requestParameters() const override;

    QString theOrderId() const { return m_theOrderId; }
    QString thePassword() const { return m_thePassword; }

private:
    const QString m_theOrderId;
    const QString m_thePassword;
};
