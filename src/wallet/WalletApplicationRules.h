#pragma once

#include <QtGlobal>

// The rules of the share and harvest applications and the whole-number cuts they read
// balances with. Wallet types: 0 the P wallet, 1 the G wallet, 2 the M wallet.
namespace WalletApplicationRules {

inline constexpr uint kWalletP = 0;
inline constexpr uint kWalletG = 1;
inline constexpr uint kWalletM = 2;

// Every 1000 shared needs one share ticket.
inline constexpr int kShareUnit = 1000;

struct HarvestRule
{
    qint64 minimum;
    qint64 step;
};

// The harvest rule of a wallet; the M wallet has none.
const HarvestRule *harvestRule(uint walletType);

// The balance cut toward zero, saturating at the limits of the type (NaN gives 0).
qint64 wholeBalance(double balance);
// The same, with a negative balance counting as 0.
quint64 wholeUnsignedBalance(double balance);

// Whether an amount may be shared with this many tickets.
bool shareAmountAccepted(int amount, int tickets);
// Whether an amount may be harvested from the wallet with this balance.
bool harvestAmountAccepted(int amount, uint walletType, double balance);
// Whether a wallet holds at least its harvest minimum.
bool walletCanHarvest(uint walletType, double balance);

} // namespace WalletApplicationRules
