/*
 * Sends only the interface version; the request body names no member.
 */
#include "MemberTeamForMeAPI.h"

KXParameters MemberTeamForMeAPI::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160310"), QStringLiteral("interfaceVersion"));
    return parameters;
}
