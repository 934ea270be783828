#pragma once

#include "network/KXRequest.h"

// Unlocks the lock screen with the password typed again ("tuScreenOpen.tuhtml").
class ScreenOpenAPI final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScreenOpenAPI)
public:
    // A null text leaves its parameter out.
    ScreenOpenAPI(const QString &ciphertext, const QString &clientId, const QString &identify);

    QString requestUrl() const override { return QStringLiteral("tuScreenOpen.tuhtml"); }
    KXParameters requestParameters() const override;

    QString ciphertext() const { return m_ciphertext; }
    QString theClientId() const { return m_theClientId; }
    QString theIdentify() const { return m_theIdentify; }

private:
    QString m_ciphertext;
    QString m_theClientId;
    QString m_theIdentify;
};
