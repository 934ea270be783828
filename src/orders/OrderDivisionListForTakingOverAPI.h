#pragma once

#include "network/KXRequest.h"

// The orders the member may take over and those already taken over.
class OrderDivisionListForTakingOverAPI final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderDivisionListForTakingOverAPI)
public:
    OrderDivisionListForTakingOverAPI() = default;

    QString requestUrl() const override { return QStringLiteral("tuOrderDivisionListForTakingOver.tuhtml"); }
    KXParameters requestParameters() const override;
};
