#pragma once

#include "orders/WalletListRecord.h"

// One of the member's harvest applications.
class WalletHarvestList final : public WalletListRecord
{
public:
    explicit WalletHarvestList(const WalletListRecord &record)
        : WalletListRecord(record)
    {
    }
    MARLO_MODEL(WalletHarvestList, WalletListRecord)
};
