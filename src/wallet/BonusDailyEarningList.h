#pragma once

#include "network/Marlo.h"

// One day of the expected bonus, as the service sends it.
class BonusDailyEarningList final : public Marlo
{
public:
    double theCount = 0; // the day's expected bonus
    QString yeare;       // never read by the client
    QString month;       // used as sent in the chart label
    QString day;

    MARLO_MODEL(BonusDailyEarningList, Marlo, theCount, yeare, month, day)
};
