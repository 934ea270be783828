/*
 * Builds the check-in list request's parameters, which carry only an interface version.
 */
#include "CheckInHistoryListForMeAPI.h"

KXParameters CheckInHistoryListForMeAPI::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160301"), QStringLiteral("interfaceVersion"));
    return parameters;
}
