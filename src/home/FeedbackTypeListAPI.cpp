/*
 * The topic request sends only the interfaceVersion parameter.
 */
#include "FeedbackTypeListAPI.h"

FeedbackTypeListAPI::FeedbackTypeListAPI(int)
{
}

KXParameters FeedbackTypeListAPI::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160204"), QStringLiteral("interfaceVersion"));
    return parameters;
}
