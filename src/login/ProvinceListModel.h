/*
 * Province-list reply: result and info strings and the parsed provinces, mapped by MARLO_MODEL.
 */
#pragma once

#include "ProvinceList.h"

#include "network/Marlo.h"

// The reply of "tProvinceList.thtml".
class ProvinceListModel final : public Marlo
{
public:
    QString result;
    QString info;
    QList<ProvinceList> provinceList;

    MARLO_MODEL(ProvinceListModel, Marlo, result, info, provinceList)
};
