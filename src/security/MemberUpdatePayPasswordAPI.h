#pragma once

#include "network/KXRequest.h"

// The safe-password change: the ID text, the chosen question's id, the answer and the
// digest of the new safe password, sent as given.
class MemberUpdatePayPasswordAPI final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MemberUpdatePayPasswordAPI)
public:
    MemberUpdatePayPasswordAPI(const QString &identityNumber, const QString &questionId,
                               const QString &answer, const QString &newSafePassword);

    QString requestUrl() const override { return QStringLiteral("tuMemberUpdatePayPassword.tuhtml"); }
    KXParameters requestParameters() const override;

    QString identityNumber() const { return m_identityNumber; }
    QString questionId() const { return m_questionId; }
    QString answer() const { return m_answer; }
    QString newSafePassword() const { return m_newSafePassword; }

private:
    const QString m_identityNumber;
    const QString m_questionId;
    const QString m_answer;
    const QString m_newSafePassword;
};
