#pragma once

#include "ProofImageGridDelegate.h"

// The thumbnail taps of the harvester's order detail screen.
class OrderGainDetailCellImageViewDelegate : public ProofImageGridDelegate
{
};
