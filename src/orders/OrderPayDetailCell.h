#pragma once

#include "OrderPayDetailCellHeader.h"
#include "OrderPayDetailCellImageView.h"
#include "ProofGroupCell.h"

// One proof group on the payer's order detail screen.
class OrderPayDetailCell final : public ProofGroupCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderPayDetailCell)
public:
    explicit OrderPayDetailCell(const QString &reuseIdentifier = QString())
        : ProofGroupCell(reuseIdentifier, new OrderPayDetailCellHeader, new OrderPayDetailCellImageView)
    {
    }
};
