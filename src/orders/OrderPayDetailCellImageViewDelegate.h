#pragma once

#include "ProofImageGridDelegate.h"

// The thumbnail taps of the payer's order detail screen.
class OrderPayDetailCellImageViewDelegate : public ProofImageGridDelegate
{
};
