/*
 * Builds the nickname update request from the interface version and the nickname stored at
 * construction, sent as parameter p1.
 */
#include "MemberUpdateNickNameApi.h"

MemberUpdateNickNameApi::MemberUpdateNickNameApi(const QString &nickName)
    : m_nickName(nickName)
{
}

KXParameters MemberUpdateNickNameApi::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160125"), QStringLiteral("interfaceVersion"));
    parameters.setObjectOrNull(m_nickName, QStringLiteral("p1"));
    return parameters;
}
