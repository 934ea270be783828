#pragma once

#include "network/Marlo.h"

// One province of the region list. A direct province has no city level: its areas are
// asked for with its own code.
class ProvinceList final : public Marlo
{
public:
    QString areaCode;
    bool isDirect = false;
    QString theName;

    MARLO_MODEL(ProvinceList, Marlo, areaCode, isDirect, theName)
};
