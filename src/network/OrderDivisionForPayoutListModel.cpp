/*
 * Gives a payout row its display state by the rule all order records share.
 */
#include "OrderDivisionForPayoutListModel.h"

#include "network/OrderDisplayState.h"

quint64 OrderDivisionForPayoutListModel::payState() const
{
    return OrderDisplayState::stateFrom(theState, reportAndComplain);
}
