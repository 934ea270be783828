/*
 * Sets up the shared finance record cell with the "-" sign, red and green; the style argument is
 * ignored.
 */
#include "ShareDetailListCell.h"

#include "LedgerStyle.h"

ShareDetailListCell::ShareDetailListCell(CellStyle, const QString &reuseIdentifier, QWidget *parent)
    : FinanceDetailRecordCell(reuseIdentifier, QStringLiteral("-"), LedgerStyle::kDebitRed, LedgerStyle::kCreditGreen,
                              parent)
{
}
