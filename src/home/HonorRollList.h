#pragma once

#include "network/Marlo.h"

// One honoured member of HonorRollListApi.
class HonorRollList final : public Marlo
{
public:
    QString headImagePath;
    QString realName;   // never shown
    QString theName;
    QString personalSignature;

    MARLO_MODEL(HonorRollList, Marlo, headImagePath, realName, theName, personalSignature)
};
