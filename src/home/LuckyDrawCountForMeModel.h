#pragma once

#include "network/BaseModel.h"

// Reply of LuckyDrawCountForMeApi.
class LuckyDrawCountForMeModel final : public BaseModel
{
public:
    int luckyDrawCount = 0;   // draws the member may still make
    int continuousCount = 0;   // consecutive shares the rule asks for
    int theStar = 0;   // stars those shares must reach

    MARLO_MODEL(LuckyDrawCountForMeModel, BaseModel, luckyDrawCount, continuousCount, theStar)
};
