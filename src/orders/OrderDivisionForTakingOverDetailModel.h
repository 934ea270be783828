/*
 * Declares the reply model of the taken-over order detail, read through MARLO_MODEL into one
 * optional field.
 */
#pragma once

#include "network/BaseModel.h"
#include "network/OrderDivisionForTakingOverDetail.h"

#include <optional>

// The reply of "tuOrderDivisionForTakingOverDetail.tuhtml": one taken-over order.
class OrderDivisionForTakingOverDetailModel final : public BaseModel
{
public:
    std::optional<OrderDivisionForTakingOverDetail> orderDivision;

    MARLO_MODEL(OrderDivisionForTakingOverDetailModel, BaseModel, orderDivision)
};
