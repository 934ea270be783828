/*
 * Builds the login-password change request; both strings are stored and sent as given, with no
 * hashing here.
 */
#include "MemberUpdateLoginPasswordAPI.h"

MemberUpdateLoginPasswordAPI::MemberUpdateLoginPasswordAPI(const QString &loginPassword,
                                                           const QString &safePassword)
    : m_loginPassword(loginPassword), m_safePassword(safePassword)
{
}

KXParameters MemberUpdateLoginPasswordAPI::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160125"), QStringLiteral("interfaceVersion"));
    // ModifyLoginPasswordView hashes both values before they reach this request.
    parameters.setObjectOrNull(m_loginPassword, QStringLiteral("p1"));
    parameters.setObjectOrNull(m_safePassword, QStringLiteral("p2"));
    return parameters;
}
