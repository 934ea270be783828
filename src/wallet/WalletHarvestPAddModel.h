#pragma once

#include "network/BaseModel.h"

// Reply of WalletHarvestPAddApi.
class WalletHarvestPAddModel final : public BaseModel
{
public:
    double pWallet = 0; // the P balance after the application

    MARLO_MODEL(WalletHarvestPAddModel, BaseModel, pWallet)
};
