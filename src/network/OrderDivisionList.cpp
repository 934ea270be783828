/*
 * Computes the listed order's display state by the shared order rule.
 */
#include "OrderDivisionList.h"

#include "network/OrderDisplayState.h"

quint64 OrderDivisionList::payState() const
{
    return OrderDisplayState::stateFrom(theState, reportAndComplain);
}
