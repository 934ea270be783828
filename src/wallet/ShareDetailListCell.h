#pragma once

#include "FinanceDetailRecordCell.h"

// A share record: the amount as "-N".
class ShareDetailListCell final : public FinanceDetailRecordCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShareDetailListCell)
public:
    ShareDetailListCell(CellStyle style, const QString &reuseIdentifier, QWidget *parent = nullptr);
};
