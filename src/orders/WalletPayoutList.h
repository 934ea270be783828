#pragma once

#include "orders/WalletListRecord.h"

// One of the member's share applications.
class WalletPayoutList final : public WalletListRecord
{
public:
    explicit WalletPayoutList(const WalletListRecord &record)
        : WalletListRecord(record)
    {
    }
    MARLO_MODEL(WalletPayoutList, WalletListRecord)
};
