#pragma once

#include "network/KXRequest.h"

// The report made against an order (the endpoint is spelt so by the service).
class OrderReportDetailAPI final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderReportDetailAPI)
public:
    explicit OrderReportDetailAPI(const QString &orderId);

    QString requestUrl() const override { return QStringLiteral("tuOrderReportDetai.tuhtml"); }
    KXParameters requestParameters() const override;

    QString orderId() const { return m_orderId; }

private:
    const QString m_orderId;
};
