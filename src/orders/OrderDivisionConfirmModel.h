#pragma once

#include "network/Marlo.h"

// The reply of "tuOrderDivisionConfirm.tuhtml"; info is the success message.
class OrderDivisionConfirmModel final : public Marlo
{
public:
    QString result;
    QString info;

    MARLO_MODEL(OrderDivisionConfirmModel, Marlo, result, info)
};
