/*
 * Sends only an interface version beside the built-in parameters.
 */
#include "MemberDetailGetApi.h"

KXParameters MemberDetailGetApi::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160324"), QStringLiteral("interfaceVersion"));
    return parameters;
}
