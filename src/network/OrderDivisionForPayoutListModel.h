#pragma once

#include "network/OrderDivisionCounterpartModel.h"

// One order of a payout request as the payer sees it: the person and payment fields
// describe the harvester, whom the payer must pay. payState is computed on every read
// and never mapped.
class OrderDivisionForPayoutListModel final : public OrderDivisionCounterpartModel
{
public:
    quint64 payState() const;
    void setPayState(quint64) { }

    MARLO_MODEL(OrderDivisionForPayoutListModel, OrderDivisionCounterpartModel)
};
