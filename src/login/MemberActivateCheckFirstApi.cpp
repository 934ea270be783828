/*
 * Builds the query for the first activation check. It sends the interface version "20160215", then
 * the card number under p1 and the reserved phone under p2, both as passed to the constructor.
 */
#include "MemberActivateCheckFirstApi.h"

MemberActivateCheckFirstApi::MemberActivateCheckFirstApi(const QString &bankNumber, const QString &phone)
    : _theBankNumber(bankNumber)
    , _thePhoneNumber(phone)
{
}

KXParameters MemberActivateCheckFirstApi::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160215"), QStringLiteral("interfaceVersion"));
    parameters.setObjectOrNull(_theBankNumber, QStringLiteral("p1"));
    parameters.setObjectOrNull(_thePhoneNumber, QStringLiteral("p2"));
    return parameters;
}
