/*
 * Builds the request for one page of a member's evaluations. The constructor only stores the
 * member, order type, page and page size, and requestParameters turns the member and the two
 * numbers into the service's numbered fields, with the numbers written as decimal text.
 */
#include "OrderEvaluationListAPI.h"

OrderEvaluationListAPI::OrderEvaluationListAPI(const QString &memberId, const QString &orderType, qint64 pageNumber,
                                               qint64 countPerPage)
    : m_memberId(memberId)
    , m_orderType(orderType)
    , m_pageNumber(pageNumber)
    , m_countPerPage(countPerPage)
{
}

KXParameters OrderEvaluationListAPI::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160203"), QStringLiteral("interfaceVersion"));
    parameters.setObjectOrNull(m_memberId, QStringLiteral("p1"));
    parameters.setObjectOrNull(QString::number(m_pageNumber), QStringLiteral("p3"));
    parameters.setObjectOrNull(QString::number(m_countPerPage), QStringLiteral("p4"));
    return parameters;
}
