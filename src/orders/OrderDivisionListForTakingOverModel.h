#pragma once

#include "network/OrderDivisionList.h"
#include "network/Marlo.h"

// The reply of "tuOrderDivisionListForTakingOver.tuhtml": orders to take over and taken over.
class OrderDivisionListForTakingOverModel final : public Marlo
{
public:
    QString result;
    QString info;
    QList<OrderDivisionList> orderDivisionList;

    MARLO_MODEL(OrderDivisionListForTakingOverModel, Marlo, result, info, orderDivisionList)
};
