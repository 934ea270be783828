/*
 * Holds the share and harvest checks. The harvest rules live in a table indexed by wallet type,
 * and any index past its end has no rule. Balances are cut to whole numbers before they are
 * compared with amounts.
 */
#include "WalletApplicationRules.h"

#include <cmath>
#include <limits>

namespace WalletApplicationRules {

namespace {
const HarvestRule kHarvestRules[] = {
    {500, 500},   // P
    {1000, 100},  // G
};
} // namespace

const HarvestRule *harvestRule(uint walletType)
{
    // Types 0 and 1 fall inside the two-entry table; kWalletM (2) and any higher type return null.
    return walletType < std::size(kHarvestRules) ? &kHarvestRules[walletType] : nullptr;
}

qint64 wholeBalance(double balance)
{
    // NaN has no whole value, so it counts as 0.
    if (std::isnan(balance))
        return 0;
    const double cut = std::trunc(balance);
    // 2^63 is exact as a double; anything at or past it saturates.
    if (cut >= 9223372036854775808.0)
        return std::numeric_limits<qint64>::max();
    if (cut <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return qint64(cut);
}

quint64 wholeUnsignedBalance(double balance)
{
    // Negative balances and NaN count as 0; 2^64 and anything above it saturate.
    if (std::isnan(balance) || balance <= 0)
        return 0;
    const double cut = std::trunc(balance);
    if (cut >= 18446744073709551616.0)
        return std::numeric_limits<quint64>::max();
    return quint64(cut);
}

bool shareAmountAccepted(int amount, int tickets)
{
    // For example, sharing 3000 needs 3 tickets, so (3000, 2) fails; 2500 fails because it is not
    // a whole multiple of 1000.
    return amount % kShareUnit == 0 && tickets >= amount / kShareUnit;
}

bool harvestAmountAccepted(int amount, uint walletType, double balance)
{
    const HarvestRule *rule = harvestRule(walletType);
    if (!rule)
        return false;
    // For example, P with a balance of 1800.7: 1500 passes (at least 500, a multiple of 500, and
    // no more than 1800), while G rejects 1050 because 1050 % 100 is 50.
    return amount >= rule->minimum && amount % rule->step == 0 && qint64(amount) <= wholeBalance(balance);
}

bool walletCanHarvest(uint walletType, double balance)
{
    const HarvestRule *rule = harvestRule(walletType);
    // This compares the raw balance rather than the whole one: P with 499.9 fails and P with 500.0
    // passes, and NaN fails because the comparison is false.
    return rule && balance >= double(rule->minimum);
}

} // namespace WalletApplicationRules
