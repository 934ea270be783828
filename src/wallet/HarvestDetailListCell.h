#pragma once

#include "FinanceDetailRecordCell.h"

// A harvest record: the amount as "+N".
class HarvestDetailListCell final : public FinanceDetailRecordCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HarvestDetailListCell)
public:
    HarvestDetailListCell(CellStyle style, const QString &reuseIdentifier, QWidget *parent = nullptr);
};
