/*
 * Declares the nickname update request: its endpoint path and a nickname fixed at construction,
 * which requestParameters reads.
 */
#pragma once

#include "network/KXRequest.h"

// The new nickname, exactly as typed.
class MemberUpdateNickNameApi final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MemberUpdateNickNameApi)
public:
    explicit MemberUpdateNickNameApi(const QString &nickName);

    QString requestUrl() const override { return QStringLiteral("tuMemberUpdateNickName.tuhtml"); }
    KXParameters requestParameters() const override;

    QString nickName() const { return m_nickName; }

private:
    // Const, so the nickname sent cannot change after construction.
    const QString m_nickName;
};
