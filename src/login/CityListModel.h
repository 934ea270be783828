/*
 * Reply of the city list request: a result, an info text and the list of cities, mapped by
 * MARLO_MODEL over those three fields.
 */
#pragma once

#include "CityList.h"

#include "network/Marlo.h"

// The reply of "tCityList.thtml".
class CityListModel final : public Marlo
{
public:
    QString result;
    QString info;
    QList<CityList> cityList;

    MARLO_MODEL(CityListModel, Marlo, result, info, cityList)
};
