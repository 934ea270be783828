/*
 * Sends only an interface version beside the built-in parameters.
 */
#include "LogoutApi.h"

KXParameters LogoutApi::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160119"), QStringLiteral("interfaceVersion"));
    return parameters;
}
