#pragma once

#include "WalletFlowItem.h"

// One booking of the member's M wallet.
class WalletFlowMList final : public WalletFlowItem
{
public:
    double orderCount = 0;

    MARLO_MODEL(WalletFlowMList, WalletFlowItem, orderCount)
};
