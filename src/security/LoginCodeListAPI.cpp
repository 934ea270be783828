/*
 * Sends one fixed interfaceVersion parameter with each login-code list request.
 */
#include "LoginCodeListAPI.h"

KXParameters LoginCodeListAPI::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160120"), QStringLiteral("interfaceVersion"));
    return parameters;
}
