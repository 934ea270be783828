#pragma once

#include "WalletFlowItem.h"

// One booking of the member's G wallet.
class WalletFlowGList final : public WalletFlowItem
{
public:
    MARLO_MODEL(WalletFlowGList, WalletFlowItem)
};
