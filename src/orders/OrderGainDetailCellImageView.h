#pragma once

#include "ProofImageGrid.h"

// The thumbnail grid of a proof group on the harvester's order detail screen.
class OrderGainDetailCellImageView final : public ProofImageGrid
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderGainDetailCellImageView)
public:
    explicit OrderGainDetailCellImageView(QWidget *parent = nullptr)
        : ProofImageGrid(parent)
    {
    }
};
