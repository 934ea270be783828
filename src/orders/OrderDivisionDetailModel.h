#pragma once

#include "network/OrderDivision.h"
#include "network/BaseModel.h"

#include <optional>

// The reply of "tuOrderDivisionDetail.tuhtml": one order in full.
class OrderDivisionDetailModel final : public BaseModel
{
public:
    std::optional<OrderDivision> orderDivision;

    MARLO_MODEL(OrderDivisionDetailModel, BaseModel, orderDivision)
};
