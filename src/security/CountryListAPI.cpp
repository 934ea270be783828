/*
 * Turns on response caching at construction and sends only a fixed interfaceVersion parameter.
 */
#include "CountryListAPI.h"

CountryListAPI::CountryListAPI()
{
    setShouldCacheResponse(true);
}

KXParameters CountryListAPI::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160406"), QStringLiteral("interfaceVersion"));
    return parameters;
}
