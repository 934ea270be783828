#pragma once

#include "network/BaseModel.h"

// Reply of WalletHarvestGAddApi.
class WalletHarvestGAddModel final : public BaseModel
{
public:
    double gWallet = 0; // the G balance after the application

    MARLO_MODEL(WalletHarvestGAddModel, BaseModel, gWallet)
};
