#pragma once

#include "OrderGainDetailCellHeader.h"
#include "OrderGainDetailCellImageView.h"
#include "ProofGroupCell.h"

// One proof group on the harvester's order detail screen.
class OrderGainDetailCell final : public ProofGroupCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderGainDetailCell)
public:
    explicit OrderGainDetailCell(const QString &reuseIdentifier = QString())
        : ProofGroupCell(reuseIdentifier, new OrderGainDetailCellHeader, new OrderGainDetailCellImageView)
    {
    }
};
