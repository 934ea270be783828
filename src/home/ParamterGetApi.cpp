/*
 * Requests the home tip line, sending only a fixed interfaceVersion.
 */
#include "ParamterGetApi.h"

KXParameters ParamterGetApi::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160305"), QStringLiteral("interfaceVersion"));
    return parameters;
}
