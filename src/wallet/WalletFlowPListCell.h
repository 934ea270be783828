#pragma once

#include "WalletFlowPList.h"
#include "WalletFlowListCell.h"

// A row of the P wallet's ledger.
class WalletFlowPListCell final : public WalletFlowListCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WalletFlowPListCell)
public:
    WalletFlowPListCell(CellStyle style, const QString &reuseIdentifier, QWidget *parent = nullptr);

    void showContentValueWithModel(const WalletFlowPList &model);

    // The P ledger's codes, in the order a row compares them.
    static QList<WalletFlowType> typeTable();
};
