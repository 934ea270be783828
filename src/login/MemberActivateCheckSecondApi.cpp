/*
 * Builds the query for the second activation check. It sends the same interface version as the
 * first check, then the e-mail under p1 and the payment-service account under p2, both as passed
 * to the constructor.
 */
#include "MemberActivateCheckSecondApi.h"

MemberActivateCheckSecondApi::MemberActivateCheckSecondApi(const QString &email, const QString &alipayAccount)
    : theEmail(email)
    , theAlipayAccount(alipayAccount)
{
}

KXParameters MemberActivateCheckSecondApi::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160215"), QStringLiteral("interfaceVersion"));
    parameters.setObjectOrNull(theEmail, QStringLiteral("p1"));
    parameters.setObjectOrNull(theAlipayAccount, QStringLiteral("p2"));
    return parameters;
}
