/*
 * Builds the approve request's parameters: the interface version, the order id as p1 and the MD5
 * digest of the typed password as p2.
 */
#include "OrderDivisionApproveApi.h"

#include "session/Encrypt.h"

OrderDivisionApproveApi::OrderDivisionApproveApi(const QString &orderId, const QString &password)
    : m_theOrderId(orderId)
    , m_thePassword(password)
{
}

KXParameters OrderDivisionApproveApi::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160201"), QStringLiteral("interfaceVersion"));
    // Hashed here, where callers of the other order requests hash before they call.
    const QString digest = m_thePassword.isNull() ? QString() : Encrypt::md5Encrypt(m_thePassword);
    parameters.setObjectOrNull(m_theOrderId, QStringLiteral("p1"));
    parameters.setObjectOrNull(digest, QStringLiteral("p2"));
    return parameters;
}
