#pragma once

#include "network/Marlo.h"

// One country or area with its dialling code.
class CountryList final : public Marlo
{
public:
    QString tableId;
    QString theName;
    QString theAreaCode; // as the service writes it, e.g. "+86"

    MARLO_MODEL(CountryList, Marlo, tableId, theName, theAreaCode)
};
