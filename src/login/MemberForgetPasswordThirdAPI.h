#pragma once

#include "network/KXRequest.h"

// Last step of a forgotten password ("tMemberForgetPasswordThird.thtml"): the member of
// the second step and the new password and its confirmation, both already hashed.
class MemberForgetPasswordThirdAPI final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MemberForgetPasswordThirdAPI)
public:
    MemberForgetPasswordThirdAPI(const QString &memberId, const QString &newPassword, const QString &conformPassword);

    QString requestUrl() const override { return QStringLiteral("tMemberForgetPasswordThird.thtml"); }
    KXParameters requestParameters() const override;

private:
    const QString _memberId;
    const QString _newPassword;
    const QString _conformPassword;
};
