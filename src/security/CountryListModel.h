#pragma once

#include "CountryMap.h"

#include "network/Marlo.h"

#include <QList>

// The reply of "tCountryList.thtml": the letter groups of countries and areas.
class CountryListModel final : public Marlo
{
public:
    QString result;
    QString info;
    QList<CountryMap> countryInfo;

    MARLO_MODEL(CountryListModel, Marlo, result, info, countryInfo)
};
