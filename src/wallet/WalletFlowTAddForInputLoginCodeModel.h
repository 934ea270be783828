#pragma once

#include "ToMember.h"

#include "network/BaseModel.h"

#include <optional>

// The receiver of a share-ticket transfer ("tuWalletFlowTAddForInputLoginCode.tuhtml").
class WalletFlowTAddForInputLoginCodeModel final : public BaseModel
{
public:
    std::optional<ToMember> toMember;

    MARLO_MODEL(WalletFlowTAddForInputLoginCodeModel, BaseModel, toMember)
};
