#pragma once

#include "network/KXRequest.h"

// The member takes an order over; the safe password's digest (Encrypt::md5Encrypt) is sent as given.
class OrderDivisionTakingOverAPI final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderDivisionTakingOverAPI)
public:
    OrderDivisionTakingOverAPI(const QString &orderId, const QString &safePassword);

    QString requestUrl() const override { return QStringLiteral("tuOrderDivisionTakingOver.tuhtml"); }
    KXParameters requestParameters() const override;

    QString orderId() const { return m_orderId; }
    QString safePassword() const { return m_safePassword; }

private:
    const QString m_orderId;
    const QString m_safePassword;
};
