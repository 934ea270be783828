#pragma once

#include "FinanceDetailRecordCell.h"

// A takeover record: the amount as "-N".
class TakeoverDetailListCell final : public FinanceDetailRecordCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TakeoverDetailListCell)
public:
    TakeoverDetailListCell(CellStyle style, const QString &reuseIdentifier, QWidget *parent = nullptr);
};
