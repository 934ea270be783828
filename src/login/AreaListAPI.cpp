/*
 * Sends the city's code as p1, along with a fixed interface version, for the area list request.
 */
#include "AreaListAPI.h"

AreaListAPI::AreaListAPI(const QString &cityId)
    : _cityId(cityId)
{
}

KXParameters AreaListAPI::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160118"), QStringLiteral("interfaceVersion"));
    parameters.setObjectOrNull(_cityId, QStringLiteral("p1"));
    return parameters;
}
