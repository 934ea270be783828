#pragma once

#include "network/Marlo.h"

// One city of a province.
class CityList final : public Marlo
{
public:
    QString areaCode;
    QString theName;

    MARLO_MODEL(CityList, Marlo, areaCode, theName)
};
