/*
 * Builds the P wallet's ledger row on the shared ledger cell, with its own fresh-cell icon and the
 * P type table. It fills the row from one P booking.
 */
#include "WalletFlowPListCell.h"

// The style is ignored; finance_record_getin.png shows until the row's own icon is set, and no
// type in the table uses that file.
WalletFlowPListCell::WalletFlowPListCell(CellStyle, const QString &reuseIdentifier, QWidget *parent)
    : WalletFlowListCell(reuseIdentifier, QStringLiteral("finance_record_getin.png"), typeTable(), parent)
{
}

void WalletFlowPListCell::showContentValueWithModel(const WalletFlowPList &model)
{
    showContentValueWithItem(model);
}

QList<WalletFlowType> WalletFlowPListCell::typeTable()
{
    constexpr bool green = true;
    constexpr bool red = false;
    // Built once and shared by every P cell. P_Harvest and Penalty are debits, while Drawback is a
    // credit although it shares the getin icon with P_Harvest.
    static const QList<WalletFlowType> types = {
        {QStringLiteral("P_BonusOfLeadShip"), QStringLiteral("finance_detail_manage.png"), green},
        {QStringLiteral("P_BonusOfRecommend"), QStringLiteral("finance_detail_recommend.png"), green},
        {QStringLiteral("P_Harvest"), QStringLiteral("finance_detail_getin.png"), red},
        {QStringLiteral("SystemAdd"), QStringLiteral("finance_detail_system.png"), green},
        {QStringLiteral("SystemDeduct"), QStringLiteral("finance_detail_system.png"), red},
        {QStringLiteral("Drawback"), QStringLiteral("finance_detail_getin.png"), green},
        {QStringLiteral("Penalty"), QStringLiteral("finance_detail_takeover.png"), red},
    };
    return types;
}
