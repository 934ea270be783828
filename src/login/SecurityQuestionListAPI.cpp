/*
 * Supplies the body of the security-question list request: a single interfaceVersion entry.
 */
#include "SecurityQuestionListAPI.h"

KXParameters SecurityQuestionListAPI::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160118"), QStringLiteral("interfaceVersion"));
    return parameters;
}
