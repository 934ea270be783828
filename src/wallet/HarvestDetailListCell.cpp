#include "HarvestDetailListCell.h"

#include "LedgerStyle.h"

// The cell style is not passed on; the base record cell gets the harvest sign and colours.
HarvestDetailListCell::HarvestDetailListCell(CellStyle, const QString &reuseIdentifier, QWidget *parent)
    : FinanceDetailRecordCell(reuseIdentifier, QStringLiteral("+"), LedgerStyle::kCreditGreen, LedgerStyle::kHarvestBand,
                              parent)
{
}
