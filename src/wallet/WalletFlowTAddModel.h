#pragma once

#include "network/BaseModel.h"

// The answer to a share-ticket transfer ("tuWalletFlowTAdd.tuhtml"): its "info" is the
// message the member reads afterwards.
class WalletFlowTAddModel final : public BaseModel
{
public:
    MARLO_MODEL(WalletFlowTAddModel, BaseModel)
};
