/*
 * Gives a harvest row its display state by the rule all order records share.
 */
#include "OrderDivisionForHarvestListModel.h"

#include "network/OrderDisplayState.h"

quint64 OrderDivisionForHarvestListModel::harvestState() const
{
    return OrderDisplayState::stateFrom(theState, reportAndComplain);
}
