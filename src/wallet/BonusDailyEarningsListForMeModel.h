#pragma once

#include "BonusDailyEarningList.h"

#include "network/BaseModel.h"

// The reply of "tuBonusDailyEarningsListForMe.tuhtml": the days in the order the chart
// draws them, left to right.
class BonusDailyEarningsListForMeModel final : public BaseModel
{
public:
    QList<BonusDailyEarningList> bonusDailyEarningList;

    MARLO_MODEL(BonusDailyEarningsListForMeModel, BaseModel, bonusDailyEarningList)
};
