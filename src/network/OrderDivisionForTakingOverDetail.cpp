/*
 * Computes the taken-over order's display state from its state and dispute code.
 */
#include "OrderDivisionForTakingOverDetail.h"

#include "network/OrderDisplayState.h"

quint64 OrderDivisionForTakingOverDetail::payState() const
{
    return OrderDisplayState::stateFrom(theState, reportAndComplain);
}
