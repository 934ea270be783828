#pragma once

#include "network/Marlo.h"
#include "session/Member.h"

#include <optional>

// The reply of the login ("tMemberLogin.thtml"): the session token and the member.
class LoginMemberModel final : public Marlo
{
public:
    QString result;
    QString info;
    qint64 memberId = 0;
    QString token;                // the session token
    std::optional<Member> member; // the logged-in member; absent when the reply has none

    MARLO_MODEL(LoginMemberModel, Marlo, result, info, memberId, token, member)
};
