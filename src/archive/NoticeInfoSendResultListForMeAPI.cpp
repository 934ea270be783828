/*
 * Builds one page's request parameters: a fixed interface version, the page number as "p5" and the
 * page size as "p6", each number sent as decimal text.
 */
#include "NoticeInfoSendResultListForMeAPI.h"

NoticeInfoSendResultListForMeAPI::NoticeInfoSendResultListForMeAPI(int noticeType, int pageNumber, int countPerPage)
    : m_noticeType(noticeType)
    , m_pageNumber(pageNumber)
    , m_countPerPage(countPerPage)
{
}

KXParameters NoticeInfoSendResultListForMeAPI::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160314"), QStringLiteral("interfaceVersion"));
    parameters.setObjectOrNull(QString::number(m_pageNumber), QStringLiteral("p5"));
    parameters.setObjectOrNull(QString::number(m_countPerPage), QStringLiteral("p6"));
    return parameters;
}
