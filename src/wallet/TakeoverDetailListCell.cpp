/*
 * Builds a takeover row by passing the "-" sign, then debit red and credit green, to
 * FinanceDetailRecordCell.
 */
#include "TakeoverDetailListCell.h"

#include "LedgerStyle.h"

TakeoverDetailListCell::TakeoverDetailListCell(CellStyle, const QString &reuseIdentifier, QWidget *parent)
    : FinanceDetailRecordCell(reuseIdentifier, QStringLiteral("-"), LedgerStyle::kDebitRed, LedgerStyle::kCreditGreen,
                              parent)
{
}
