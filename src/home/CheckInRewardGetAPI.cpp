/*
 * Builds the reward request's parameters, which carry only an interface version.
 */
#include "CheckInRewardGetAPI.h"

KXParameters CheckInRewardGetAPI::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160226"), QStringLiteral("interfaceVersion"));
    return parameters;
}
