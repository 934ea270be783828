#pragma once

#include "network/Marlo.h"

// One area of a city (or of a direct province).
class AreaList final : public Marlo
{
public:
    QString areaCode;
    QString theName;

    MARLO_MODEL(AreaList, Marlo, areaCode, theName)
};
