/*
 * Sends the order id as p1 and the password text as p2, beside the interface version. Both are
 * stored at construction and passed on without change.
 */
#include "OrderDivisionTakingOverAPI.h"

OrderDivisionTakingOverAPI::OrderDivisionTakingOverAPI(const QString &orderId, const QString &safePassword)
    : m_orderId(orderId)
    , m_safePassword(safePassword)
{
}

KXParameters OrderDivisionTakingOverAPI::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160229"), QStringLiteral("interfaceVersion"));
    parameters.setObjectOrNull(m_orderId, QStringLiteral("p1"));
    parameters.setObjectOrNull(m_safePassword, QStringLiteral("p2"));
    return parameters;
}
