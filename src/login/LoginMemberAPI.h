#pragma once

#include "network/KXRequest.h"

// The login request ("tMemberLogin.thtml"): the login ciphertext, the push client id and
// the device identity; a null text is left out of the form.
class LoginMemberAPI final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoginMemberAPI)
public:
    LoginMemberAPI(const QString &ciphertext, const QString &clientId, const QString &identify);

    QString requestUrl() const override { return QStringLiteral("tMemberLogin.thtml"); }
    KXParameters requestParameters() const override;

    QString ciphertext() const { return m_ciphertext; }
    QString theClientId() const { return m_theClientId; }
    QString theIdentify() const { return m_theIdentify; }

private:
    const QString m_ciphertext;
    const QString m_theClientId;
    const QString m_theIdentify;
};
