/*
 * Asks for the report filed against one order; the order id is its only field besides the
 * interface version.
 */
#include "OrderReportDetailAPI.h"

OrderReportDetailAPI::OrderReportDetailAPI(const QString &orderId)
    : m_orderId(orderId)
{
}

KXParameters OrderReportDetailAPI::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160201"), QStringLiteral("interfaceVersion"));
    parameters.setObjectOrNull(m_orderId, QStringLiteral("p1"));
    return parameters;
}
