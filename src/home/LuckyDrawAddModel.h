#pragma once

#include "network/BaseModel.h"

// Reply of LuckyDrawAddApi.
class LuckyDrawAddModel final : public BaseModel
{
public:
    int awards = 0;   // prize level
    int prize = 0;   // share tickets won
    int luckydrawCount = 0;   // draws left (lower-case d on the wire)
    int totalTickets = 0;   // the member's tickets after the draw

    MARLO_MODEL(LuckyDrawAddModel, BaseModel, awards, prize, luckydrawCount, totalTickets)
};
