#pragma once

#include "WalletFlowItem.h"

// One booking of the member's P wallet.
class WalletFlowPList final : public WalletFlowItem
{
public:
    double orderCount = 0;

    MARLO_MODEL(WalletFlowPList, WalletFlowItem, orderCount)
};
