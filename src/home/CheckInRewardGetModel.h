#pragma once

#include "network/Marlo.h"

// Reply of CheckInRewardGetAPI.
class CheckInRewardGetModel final : public Marlo
{
public:
    QString result;
    QString info;
    int ticketCount = 0; // share tickets just granted

    MARLO_MODEL(CheckInRewardGetModel, Marlo, result, info, ticketCount)
};
