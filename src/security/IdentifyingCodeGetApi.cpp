/*
 * Builds the verification-code request's parameters: the fixed interfaceVersion value and the
 * phone number from construction, sent as "p1".
 */
#include "IdentifyingCodeGetApi.h"

IdentifyingCodeGetApi::IdentifyingCodeGetApi(const QString &phoneNumber)
    : m_phoneNumber(phoneNumber)
{
}

KXParameters IdentifyingCodeGetApi::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160406"), QStringLiteral("interfaceVersion"));
    parameters.setObjectOrNull(m_phoneNumber, QStringLiteral("p1"));
    return parameters;
}
