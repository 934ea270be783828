#pragma once

#include "network/Marlo.h"

// The reply of "tuOrderComplainAdd.tuhtml"; info is the success message.
class OrderComplainAddModel final : public Marlo
{
public:
    QString result;
    QString info;

    MARLO_MODEL(OrderComplainAddModel, Marlo, result, info)
};
