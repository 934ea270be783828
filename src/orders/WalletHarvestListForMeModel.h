#pragma once

#include "orders/WalletHarvestList.h"

#include "network/BaseModel.h"

// The reply of "tuWalletHarvestListForMe.tuhtml": the member's harvest applications.
class WalletHarvestListForMeModel final : public BaseModel
{
public:
    QList<WalletHarvestList> walletHarvestList; // in the server's order

    MARLO_MODEL(WalletHarvestListForMeModel, BaseModel, walletHarvestList)
};
