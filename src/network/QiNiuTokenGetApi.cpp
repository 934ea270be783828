/*
 * Builds the token request's parameters: a single interface version field.
 */
#include "QiNiuTokenGetApi.h"

KXParameters QiNiuTokenGetApi::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160223"), QStringLiteral("interfaceVersion"));
    return parameters;
}
