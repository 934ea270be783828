/*
 * Sends the pay order id stored at construction, unchanged, as p1 beside the interface version.
 * PayDetailListVC passes an empty id when it holds no application.
 */
#include "OrderDivisionListForPayoutAPI.h"

OrderDivisionListForPayoutAPI::OrderDivisionListForPayoutAPI(const QString &payOrderId)
    : m_payOrderId(payOrderId)
{
}

KXParameters OrderDivisionListForPayoutAPI::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160330"), QStringLiteral("interfaceVersion"));
    parameters.setObjectOrNull(m_payOrderId, QStringLiteral("p1"));
    return parameters;
}
