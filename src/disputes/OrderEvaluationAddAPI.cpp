/*
 * Keeps an order id, order type, member id and evaluation text, and derives the evaluating side
 * from the order type once, at construction. The request parameters are a fixed interface version,
 * the four given values as p1 to p4, and the derived side as p5.
 */
#include "OrderEvaluationAddAPI.h"

OrderEvaluationAddAPI::OrderEvaluationAddAPI(const QString &orderId, const QString &orderType,
                                             const QString &memberId, const QString &content)
    : m_orderId(orderId)
    , m_orderType(orderType)
    , m_memberId(memberId)
    , m_content(content)
    , m_reportMemberType(orderType == QLatin1String("harvest") ? QStringLiteral("harvestMember")
                                                               : QStringLiteral("payoutMember"))
{
}

KXParameters OrderEvaluationAddAPI::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160407"), QStringLiteral("interfaceVersion"));
    parameters.setObjectOrNull(m_orderId, QStringLiteral("p1"));
    parameters.setObjectOrNull(m_orderType, QStringLiteral("p2"));
    parameters.setObjectOrNull(m_memberId, QStringLiteral("p3"));
    parameters.setObjectOrNull(m_content, QStringLiteral("p4"));
    // The caller never passes p5; it always follows the order type given at construction.
    parameters.setObjectOrNull(m_reportMemberType, QStringLiteral("p5"));
    return parameters;
}
