#pragma once

#include "network/KXRequest.h"

// The login-password change: the digests of the new login password and of the safe
// password, sent as given.
class MemberUpdateLoginPasswordAPI final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MemberUpdateLoginPasswordAPI)
public:
    MemberUpdateLoginPasswordAPI(const QString &loginPassword, const QString &safePassword);

    QString requestUrl() const override { return QStringLiteral("tuMemberUpdateLoginPassword.tuhtml"); }
    KXParameters requestParameters() const override;

    QString loginPassword() const { return m_loginPassword; }
    QString safePassword() const { return m_safePassword; }

private:
    const QString m_loginPassword;
    const QString m_safePassword;
};
