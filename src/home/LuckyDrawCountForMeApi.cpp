/*
 * Asks for the member's remaining draws, sending only a fixed interfaceVersion.
 */
#include "LuckyDrawCountForMeApi.h"

KXParameters LuckyDrawCountForMeApi::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160302"), QStringLiteral("interfaceVersion"));
    return parameters;
}
