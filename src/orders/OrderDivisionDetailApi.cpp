/*
 * Builds the detail request's parameters: the interface version, the order id as p1 and the payout
 * or harvest type as p2, both unchanged.
 */
#include "OrderDivisionDetailApi.h"

OrderDivisionDetailApi::OrderDivisionDetailApi(const QString &orderId, const QString &type)
    : m_orderId(orderId)
    , m_type(type)
{
}

KXParameters OrderDivisionDetailApi::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160322"), QStringLiteral("interfaceVersion"));
    parameters.setObjectOrNull(m_orderId, QStringLiteral("p1"));
    parameters.setObjectOrNull(m_type, QStringLiteral("p2"));
    return parameters;
}
