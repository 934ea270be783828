/*
 * Request for the cities of one province; its parameters carry a fixed interfaceVersion value and
 * the province code under p1.
 */
#include "CityListAPI.h"

CityListAPI::CityListAPI(const QString &provinceId)
    : _provinceId(provinceId)
{
}

KXParameters CityListAPI::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160118"), QStringLiteral("interfaceVersion"));
    parameters.setObjectOrNull(_provinceId, QStringLiteral("p1"));
    return parameters;
}
