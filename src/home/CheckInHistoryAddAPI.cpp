/*
 * Builds the check-in request's parameters, which carry only an interface version.
 */
#include "CheckInHistoryAddAPI.h"

KXParameters CheckInHistoryAddAPI::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160301"), QStringLiteral("interfaceVersion"));
    return parameters;
}
