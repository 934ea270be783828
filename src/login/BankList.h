#pragma once

#include "network/Marlo.h"

// One bank of the bank list: its display name and the server path of its logo.
class BankList final : public Marlo
{
public:
    QString theName;
    QString logo;

    MARLO_MODEL(BankList, Marlo, theName, logo)
};
