#pragma once

#include "network/BaseModel.h"

// Reply of WalletPayoutGAddApi.
class WalletPayoutGAddModel final : public BaseModel
{
public:
    int tTicket = 0; // the member's share tickets after the application

    MARLO_MODEL(WalletPayoutGAddModel, BaseModel, tTicket)
};
