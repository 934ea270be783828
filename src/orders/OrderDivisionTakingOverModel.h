#pragma once

#include "network/Marlo.h"

// The reply of "tuOrderDivisionTakingOver.tuhtml"; info is the success message.
class OrderDivisionTakingOverModel final : public Marlo
{
public:
    QString result;
    QString info;

    MARLO_MODEL(OrderDivisionTakingOverModel, Marlo, result, info)
};
