#pragma once

#include "OrderReportAddForm.h"

#include "network/KXRequest.h"

// Reports the other side of an order; a field of the form without a value is left out.
class OrderReportAddAPI final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderReportAddAPI)
public:
    explicit OrderReportAddAPI(const OrderReportAddForm &reportForm);

    QString requestUrl() const override { return QStringLiteral("tuOrderReportAdd.tuhtml"); }
    KXParameters requestParameters() const override;

    const OrderReportAddForm &reportForm() const { return m_reportForm; }

private:
    const OrderReportAddForm m_reportForm;
};
