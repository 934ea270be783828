/*
 * Builds one page request for the taken-over orders: a fixed interfaceVersion, the page number as
 * "p1" and the page size as "p2", both sent as decimal text.
 */
#include "OrderDivisionTakingOverRecordAPI.h"

OrderDivisionTakingOverRecordAPI::OrderDivisionTakingOverRecordAPI(int pageNumber, int countPerPage)
    : m_pageNumber(pageNumber)
    , m_countPerPage(countPerPage)
{
}

KXParameters OrderDivisionTakingOverRecordAPI::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160307"), QStringLiteral("interfaceVersion"));
    parameters.setObjectOrNull(QString::number(m_pageNumber), QStringLiteral("p1"));
    parameters.setObjectOrNull(QString::number(m_countPerPage), QStringLiteral("p2"));
    return parameters;
}
