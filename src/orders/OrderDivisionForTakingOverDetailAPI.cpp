/*
 * Builds the taken-over detail request's parameters: only the interface version and the order id
 * as p1. Unlike the general detail request, no view type is sent.
 */
#include "OrderDivisionForTakingOverDetailAPI.h"

OrderDivisionForTakingOverDetailAPI::OrderDivisionForTakingOverDetailAPI(const QString &orderId)
    : m_orderId(orderId)
{
}

KXParameters OrderDivisionForTakingOverDetailAPI::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160330"), QStringLiteral("interfaceVersion"));
    parameters.setObjectOrNull(m_orderId, QStringLiteral("p1"));
    return parameters;
}
