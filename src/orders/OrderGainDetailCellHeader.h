#pragma once

#include "ProofGroupHeader.h"

// The uploader line of a proof group on the harvester's order detail screen.
class OrderGainDetailCellHeader final : public ProofGroupHeader
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderGainDetailCellHeader)
public:
    explicit OrderGainDetailCellHeader(QWidget *parent = nullptr)
        : ProofGroupHeader(parent)
    {
    }
};
