/*
 * Sends the page number and page size as decimal strings in p1 and p2, with a fixed
 * interfaceVersion.
 */
#include "FeedbackListForMeApi.h"

FeedbackListForMeApi::FeedbackListForMeApi(int pageNumber, int countPerPage)
    : m_pageNumber(pageNumber)
    , m_countPerPage(countPerPage)
{
}

KXParameters FeedbackListForMeApi::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160218"), QStringLiteral("interfaceVersion"));
    parameters.setObjectOrNull(QString::number(m_pageNumber), QStringLiteral("p1"));
    parameters.setObjectOrNull(QString::number(m_countPerPage), QStringLiteral("p2"));
    return parameters;
}
