#pragma once

#include "network/Marlo.h"

// One booking of the member's share tickets. The change is the server's own text; one
// that holds "+" anywhere is an increase.
class WalletFlowTList final : public Marlo
{
public:
    QString theCount;
    QString datetime; // milliseconds since 1970
    QString imagePath;
    QString theDescription;

    MARLO_MODEL(WalletFlowTList, Marlo, theCount, datetime, imagePath, theDescription)
};
