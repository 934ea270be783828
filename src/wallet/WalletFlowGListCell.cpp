/*
 * Fills a G-ledger row through WalletFlowListCell. The constructor passes the generic income icon
 * for fresh cells and a copy of this ledger's type table. In that table each code is paired with a
 * placeholder icon and a credit flag that picks green or red for the amount. The base class looks
 * up a booking's code in the table, and a code the table lacks falls back to the fresh-cell look.
 */
#include "WalletFlowGListCell.h"

WalletFlowGListCell::WalletFlowGListCell(CellStyle, const QString &reuseIdentifier, QWidget *parent)
    : WalletFlowListCell(reuseIdentifier, QStringLiteral("finance_record_getin.png"), typeTable(), parent)
{
}

void WalletFlowGListCell::showContentValueWithModel(const WalletFlowGList &model)
{
    showContentValueWithItem(model);
}

QList<WalletFlowType> WalletFlowGListCell::typeTable()
{
    constexpr bool green = true;
    constexpr bool red = false;
    // The table is built once, on first use; each call returns a copy of it.
    static const QList<WalletFlowType> types = {
        {QStringLiteral("G_Interest"), QStringLiteral("finance_detail_interest.png"), green},
        {QStringLiteral("G_Payout"), QStringLiteral("finance_detail_pay.png"), green},
        {QStringLiteral("G_Harvest"), QStringLiteral("finance_detail_getin.png"), red},
        {QStringLiteral("SystemAdd"), QStringLiteral("finance_detail_system.png"), green},
        {QStringLiteral("SystemDeduct"), QStringLiteral("finance_detail_system.png"), red},
        {QStringLiteral("Drawback"), QStringLiteral("finance_detail_getin.png"), green},
    };
    // The base class takes the first entry whose code matches, so a duplicate code further down
    // would never be used.
    return types;
}
