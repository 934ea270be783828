#pragma once

#include "network/KXRequest.h"

// First step of a forgotten password ("tMemberForgetPasswordFirst.thtml"): the account
// as typed. Needs no login.
class MemberForgetPasswordFirstAPI final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MemberForgetPasswordFirstAPI)
public:
    explicit MemberForgetPasswordFirstAPI(const QString &accountNumber);

    QString requestUrl() const override { return QStringLiteral("tMemberForgetPasswordFirst.thtml"); }
    KXParameters requestParameters() const override;

private:
    const QString _accountNumber;
};
