#pragma once

#include "network/KXRequest.h"

// The orders of one of the member's share applications, with the application refreshed.
class OrderDivisionListForPayoutAPI final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderDivisionListForPayoutAPI)
public:
    explicit OrderDivisionListForPayoutAPI(const QString &payOrderId);

    QString requestUrl() const override { return QStringLiteral("tuOrderDivisionListForPayout.tuhtml"); }
    KXParameters requestParameters() const override;

    QString payOrderId() const { return m_payOrderId; }

private:
    const QString m_payOrderId;
};
