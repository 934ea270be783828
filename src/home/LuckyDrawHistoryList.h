#pragma once

#include "network/Marlo.h"

// One past draw of LuckyDrawHistoryListForMeApi.
class LuckyDrawHistoryList final : public Marlo
{
public:
    int ticketCount = 0;
    int awards = 0;   // 1, 2, 3; anything else the participation prize
    QString datetime;   // milliseconds since 1970, as digits

    MARLO_MODEL(LuckyDrawHistoryList, Marlo, ticketCount, awards, datetime)
};
