/*
 * Builds the signature update request from the interface version and the signature stored at
 * construction, sent as parameter p1.
 */
#include "MemberUpdateSignatureApi.h"

MemberUpdateSignatureApi::MemberUpdateSignatureApi(const QString &sign)
    : m_sign(sign)
{
}

KXParameters MemberUpdateSignatureApi::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160119"), QStringLiteral("interfaceVersion"));
    parameters.setObjectOrNull(m_sign, QStringLiteral("p1"));
    return parameters;
}
