#pragma once

#include "ProofGroupHeader.h"

// The uploader line of a proof group on the payer's order detail screen.
class OrderPayDetailCellHeader final : public ProofGroupHeader
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderPayDetailCellHeader)
public:
    explicit OrderPayDetailCellHeader(QWidget *parent = nullptr)
        : ProofGroupHeader(parent)
    {
    }
};
