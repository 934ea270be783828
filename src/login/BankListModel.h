/*
 * Holds the bank-list reply: the result and info texts and the list of banks.
 */
#pragma once

#include "BankList.h"

#include "network/Marlo.h"

// The reply of "tBankList.thtml".
class BankListModel final : public Marlo
{
public:
    QString result;
    QString info;
    QList<BankList> bankList;

    MARLO_MODEL(BankListModel, Marlo, result, info, bankList)
};
