/*
 * Builds the first forgotten-password query: the interface version "20160118", which all three
 * steps share, and the account under p1.
 */
#include "MemberForgetPasswordFirstAPI.h"

MemberForgetPasswordFirstAPI::MemberForgetPasswordFirstAPI(const QString &accountNumber)
    : _accountNumber(accountNumber)
{
}

KXParameters MemberForgetPasswordFirstAPI::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160118"), QStringLiteral("interfaceVersion"));
    parameters.setObjectOrNull(_accountNumber, QStringLiteral("p1"));
    return parameters;
}
