#pragma once

#include "CountryList.h"

#include "network/Marlo.h"

#include <QList>

// One letter group of the country list, in the service's order.
class CountryMap final : public Marlo
{
public:
    QString theFirstLetter;
    QList<CountryList> countryList;

    MARLO_MODEL(CountryMap, Marlo, theFirstLetter, countryList)
};
