#pragma once

#include "WalletFlowMList.h"
#include "WalletFlowListCell.h"

// A row of the M wallet's ledger.
class WalletFlowMListCell final : public WalletFlowListCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WalletFlowMListCell)
public:
    WalletFlowMListCell(CellStyle style, const QString &reuseIdentifier, QWidget *parent = nullptr);

    void showContentValueWithModel(const WalletFlowMList &model);

    // The M ledger's codes, in the order a row compares them.
    static QList<WalletFlowType> typeTable();
};
