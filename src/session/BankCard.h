#pragma once

#include "network/Marlo.h"

// The bank card bound to a member.
class BankCard final : public Marlo
{
public:
    QString bankName;
    QString bankBranchName;
    QString cardNumber;
    QString bankPhone; // the card's reserved phone number

    MARLO_MODEL(BankCard, Marlo, bankName, bankBranchName, cardNumber, bankPhone)
};
