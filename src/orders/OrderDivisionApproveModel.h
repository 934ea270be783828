#pragma once

#include "network/BaseModel.h"

// The reply of "tuOrderDivisionApprove.tuhtml"; info is the success message.
class OrderDivisionApproveModel final : public BaseModel
{
public:
    MARLO_MODEL(OrderDivisionApproveModel, BaseModel)
};
