#pragma once

#include "WalletFlowGList.h"
#include "WalletFlowListCell.h"

// A row of the G wallet's ledger.
class WalletFlowGListCell final : public WalletFlowListCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WalletFlowGListCell)
public:
    WalletFlowGListCell(CellStyle style, const QString &reuseIdentifier, QWidget *parent = nullptr);

    void showContentValueWithModel(const WalletFlowGList &model);

    // The G ledger's codes, in the order a row compares them.
    static QList<WalletFlowType> typeTable();
};
