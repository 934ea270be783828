/*
 * Builds the M wallet's ledger row: it hands the shared ledger cell its fresh-cell icon and the M
 * type table, and fills the row from one M booking.
 */
#include "WalletFlowMListCell.h"

WalletFlowMListCell::WalletFlowMListCell(CellStyle, const QString &reuseIdentifier, QWidget *parent)
    : WalletFlowListCell(reuseIdentifier, QStringLiteral("finance_detail_system.png"), typeTable(), parent)
{
}

void WalletFlowMListCell::showContentValueWithModel(const WalletFlowMList &model)
{
    showContentValueWithItem(model);
}

QList<WalletFlowType> WalletFlowMListCell::typeTable()
{
    // Static, so the table is built once and every M cell shares it; its order is the order a row
    // compares the codes in.
    constexpr bool green = true;
    constexpr bool red = false;
    static const QList<WalletFlowType> types = {
        {QStringLiteral("M_BonusOfLeadShip"), QStringLiteral("finance_detail_manage.png"), green},
        {QStringLiteral("M_BonusOfRecommend"), QStringLiteral("finance_detail_recommend.png"), green},
        {QStringLiteral("SystemAdd"), QStringLiteral("finance_detail_system.png"), green},
        {QStringLiteral("SystemDeduct"), QStringLiteral("finance_detail_system.png"), red},
    };
    return types;
}
