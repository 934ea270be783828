#pragma once

#include "network/Marlo.h"

// The reply of "tuOrderEvaluationAdd.tuhtml"; info is the success message.
class OrderEvaluationAddModel final : public Marlo
{
public:
    QString result;
    QString info;

    MARLO_MODEL(OrderEvaluationAddModel, Marlo, result, info)
};
