/*
 * Stores the area code, phone number and code at construction and sends them as p1, p2 and p3
 * beside a fixed interfaceVersion.
 */
#include "CheckICodeForPhoneNumberApi.h"

CheckICodeForPhoneNumberApi::CheckICodeForPhoneNumberApi(const QString &areaCode, const QString &phone,
                                                         const QString &icode)
    : m_areaCode(areaCode)
    , m_phoneNumber(phone)
    , m_iCode(icode)
{
}

KXParameters CheckICodeForPhoneNumberApi::requestParameters() const
{
    KXParameters parameters;
    // The same version value that CountryListAPI sends.
    parameters.setObjectOrNull(QStringLiteral("20160406"), QStringLiteral("interfaceVersion"));
    parameters.setObjectOrNull(m_areaCode, QStringLiteral("p1"));
    parameters.setObjectOrNull(m_phoneNumber, QStringLiteral("p2"));
    parameters.setObjectOrNull(m_iCode, QStringLiteral("p3"));
    return parameters;
}
