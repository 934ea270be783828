#pragma once

#include "WalletFlowTList.h"

#include "network/BaseModel.h"

// One page of the share-ticket bookings, with the member's current ticket count
// ("tuWalletFlowTListForMe.tuhtml").
class WalletFlowTListForMeModel final : public BaseModel
{
public:
    int pageNumber = 0;
    int countPerPage = 0;
    int totalPage = 0;
    int tTicket = 0;
    QList<WalletFlowTList> walletFlowTList;

    MARLO_MODEL(WalletFlowTListForMeModel, BaseModel, pageNumber, countPerPage, totalPage, tTicket, walletFlowTList)
};
