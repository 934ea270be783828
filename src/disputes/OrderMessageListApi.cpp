/*
 * Builds the chat-history request for an order. p1 is fixed at "1", p2 carries the ten-message
 * page size, p3 the order and p5 the cursor as decimal milliseconds, so successive calls differ
 * only by the order and the cursor.
 */
#include "OrderMessageListApi.h"

OrderMessageListApi::OrderMessageListApi(qint64 lastTimeInterval, const QString &orderId)
    : m_theLastTimeInterval(lastTimeInterval)
    , m_theOrderId(orderId)
{
}

KXParameters OrderMessageListApi::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160201"), QStringLiteral("interfaceVersion"));
    parameters.setObjectOrNull(QStringLiteral("1"), QStringLiteral("p1"));
    parameters.setObjectOrNull(QString::number(kPageSize), QStringLiteral("p2"));
    parameters.setObjectOrNull(m_theOrderId, QStringLiteral("p3"));
    parameters.setObjectOrNull(QString::number(m_theLastTimeInterval), QStringLiteral("p5"));
    return parameters;
}
