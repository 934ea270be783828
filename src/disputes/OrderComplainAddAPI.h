#pragma once

#include "OrderComplainAddForm.h"

#include "network/KXRequest.h"

// Appeals a report; reportMemberType is the appealing side ("payoutMember" or
// "harvestMember"). A field without a value is left out.
class OrderComplainAddAPI final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderComplainAddAPI)
public:
    OrderComplainAddAPI(const OrderComplainAddForm &complainForm, const QString &reportMemeber);

    QString requestUrl() const override { return QStringLiteral("tuOrderComplainAdd.tuhtml"); }
    KXParameters requestParameters() const override;

    const OrderComplainAddForm &complainForm() const { return m_complainForm; }
    QString reportMemberType() const { return m_reportMemberType; }

private:
    const OrderComplainAddForm m_complainForm;
    const QString m_reportMemberType;
};
