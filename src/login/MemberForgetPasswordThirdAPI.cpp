/*
 * Builds the last forgotten-password query: the member id from the second step under p1, the new
 * password under p2 and its confirmation under p3. Nothing here compares the two; both are sent as
 * given.
 */
#include "MemberForgetPasswordThirdAPI.h"

MemberForgetPasswordThirdAPI::MemberForgetPasswordThirdAPI(const QString &memberId, const QString &newPassword,
                                                           const QString &conformPassword)
    : _memberId(memberId)
    , _newPassword(newPassword)
    , _conformPassword(conformPassword)
{
}

KXParameters MemberForgetPasswordThirdAPI::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160118"), QStringLiteral("interfaceVersion"));
    parameters.setObjectOrNull(_memberId, QStringLiteral("p1"));
    parameters.setObjectOrNull(_newPassword, QStringLiteral("p2"));
    parameters.setObjectOrNull(_conformPassword, QStringLiteral("p3"));
    return parameters;
}
