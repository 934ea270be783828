/*
 * Holds the area list reply: its result and info strings and the city's areas.
 */
#pragma once

#include "AreaList.h"

#include "network/Marlo.h"

// The reply of "tAreaList.thtml".
class AreaListModel final : public Marlo
{
public:
    QString result;
    QString info;
    QList<AreaList> areaList;

    MARLO_MODEL(AreaListModel, Marlo, result, info, areaList)
};
