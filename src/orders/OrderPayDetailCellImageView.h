#pragma once

#include "ProofImageGrid.h"

// The thumbnail grid of a proof group on the payer's order detail screen.
class OrderPayDetailCellImageView final : public ProofImageGrid
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderPayDetailCellImageView)
public:
    explicit OrderPayDetailCellImageView(QWidget *parent = nullptr)
        : ProofImageGrid(parent)
    {
    }
};
