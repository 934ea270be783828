/*
 * Builds the parameters for one news page: a fixed interface version, the page number as p1, and
 * m_pageSize (set from kPageSize) as p2.
 */
#include "TheNewsListApi.h"

TheNewsListApi::TheNewsListApi(int page)
    : m_page(page)
{
}

KXParameters TheNewsListApi::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160216"), QStringLiteral("interfaceVersion"));
    parameters.setObjectOrNull(QString::number(m_page), QStringLiteral("p1"));
    parameters.setObjectOrNull(QString::number(m_pageSize), QStringLiteral("p2"));
    return parameters;
}
