/*
 * Builds the reserved-phone change request from two strings, which are stored and sent as given.
 */
#include "MemberUpdateBankPhoneAPI.h"

MemberUpdateBankPhoneAPI::MemberUpdateBankPhoneAPI(const QString &phone, const QString &safePassword)
    : m_phone(phone), m_safePassword(safePassword)
{
}

KXParameters MemberUpdateBankPhoneAPI::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160125"), QStringLiteral("interfaceVersion"));
    parameters.setObjectOrNull(m_phone, QStringLiteral("p1"));
    // No hashing happens here, so the caller must pass the safe password's digest.
    parameters.setObjectOrNull(m_safePassword, QStringLiteral("p2"));
    return parameters;
}
