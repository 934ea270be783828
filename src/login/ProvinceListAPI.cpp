/*
 * Sends the province-list request with only the interface version parameter.
 */
#include "ProvinceListAPI.h"

KXParameters ProvinceListAPI::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160118"), QStringLiteral("interfaceVersion"));
    return parameters;
}
