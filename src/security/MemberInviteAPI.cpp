/*
 * Builds the new-member invitation request from a copied form. requestParameters hashes each
 * password through one helper, and sends every other field as the form holds it.
 */
#include "MemberInviteAPI.h"

#include "session/Encrypt.h"

MemberInviteAPI::MemberInviteAPI(const InviteFriendForm &inviteForm)
    : m_inviteForm(inviteForm)
{
}

KXParameters MemberInviteAPI::requestParameters() const
{
    // A missing password stays missing rather than becoming the digest of nothing.
    auto digest = [](const QString &password) { return password.isNull() ? QString() : Encrypt::md5Encrypt(password); };
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160219"), QStringLiteral("interfaceVersion"));
    // The login code goes as typed, unhashed.
    parameters.setObjectOrNull(m_inviteForm.recommedMemberId, QStringLiteral("p1"));
    parameters.setObjectOrNull(m_inviteForm.loginNumber, QStringLiteral("loginCode"));
    // Both passwords pass through the same helper, so a null one stays null.
    parameters.setObjectOrNull(digest(m_inviteForm.loginPwd), QStringLiteral("loginPassword"));
    parameters.setObjectOrNull(digest(m_inviteForm.safePwd), QStringLiteral("payPassword"));
    parameters.setObjectOrNull(m_inviteForm.phoneNumber, QStringLiteral("phoneNumber"));
    return parameters;
}
