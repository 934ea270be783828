/*
 * Holds one decoded reply to the G-ledger request: its result and info texts, the paging figures
 * and that page's bookings, all listed to MARLO_MODEL.
 */
#pragma once

#include "WalletFlowGList.h"

// One page of the G wallet's bookings ("tuWalletFlowGListForMe.tuhtml").
class WalletFlowGListForMeModel final : public Marlo
{
public:
    QString result;
    QString info;
    int pageNumber = 0;
    int countPerPage = 0;
    int totalPage = 0;
    QList<WalletFlowGList> walletFlowGList;

    MARLO_MODEL(WalletFlowGListForMeModel, Marlo, result, info, pageNumber, countPerPage, totalPage,
                walletFlowGList)
};
