#pragma once

#include "orders/WalletPayoutList.h"

#include "network/BaseModel.h"

// The reply of "tuWalletPayoutListForMe.tuhtml": the member's share applications.
class WalletPayoutListForMeModel final : public BaseModel
{
public:
    QList<WalletPayoutList> walletPayoutList; // in the server's order

    MARLO_MODEL(WalletPayoutListForMeModel, BaseModel, walletPayoutList)
};
