#pragma once

#include "network/OrderDivisionCounterpartModel.h"

// One order of a harvest request as the harvester sees it: the person and payment fields
// describe the payer. harvestState is computed on every read and never mapped.
class OrderDivisionForHarvestListModel final : public OrderDivisionCounterpartModel
{
public:
    int isTakingOver = 0; // non-zero when another payer took the order over

    quint64 harvestState() const;
    void setHarvestState(quint64) { }

    MARLO_MODEL(OrderDivisionForHarvestListModel, OrderDivisionCounterpartModel, isTakingOver)
};
