/*
 * Builds the free-market list request's parameters from the page number and page size fixed at
 * construction. Both numbers go out as decimal text, page as p1 and size as p2, beside the
 * interface version.
 */
#include "OrderDivisionInFreeMarketListAPI.h"

OrderDivisionInFreeMarketListAPI::OrderDivisionInFreeMarketListAPI(qint64 pageNumber, qint64 countPerPage)
    : m_pageNumber(pageNumber)
    , m_countPerPage(countPerPage)
{
}

KXParameters OrderDivisionInFreeMarketListAPI::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160301"), QStringLiteral("interfaceVersion"));
    parameters.setObjectOrNull(QString::number(m_pageNumber), QStringLiteral("p1"));
    parameters.setObjectOrNull(QString::number(m_countPerPage), QStringLiteral("p2"));
    return parameters;
}
