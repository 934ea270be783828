/*
 * The list request takes no member input: only the interface version is sent.
 */
#include "OrderDivisionListForTakingOverAPI.h"

KXParameters OrderDivisionListForTakingOverAPI::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160308"), QStringLiteral("interfaceVersion"));
    return parameters;
}
