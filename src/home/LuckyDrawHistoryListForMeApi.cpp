/*
 * Builds one history page request with a fixed interfaceVersion, the page number as p1 and the
 * page size as p2.
 */
#include "LuckyDrawHistoryListForMeApi.h"

LuckyDrawHistoryListForMeApi::LuckyDrawHistoryListForMeApi(int page)
    : m_page(page)
{
}

KXParameters LuckyDrawHistoryListForMeApi::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160301"), QStringLiteral("interfaceVersion"));
    // Both go as decimal text, so page 2 sends p1 "2" and p2 "20".
    parameters.setObjectOrNull(QString::number(m_page), QStringLiteral("p1"));
    parameters.setObjectOrNull(QString::number(m_pageSize), QStringLiteral("p2"));
    return parameters;
}
