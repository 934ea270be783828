#pragma once

#include "network/Marlo.h"
#include "session/Member.h"

#include <optional>

// The reply of "tuMemberUpdateNickName.tuhtml"; only "info" is read (the member it carries is not applied).
class MemberUpdateNickNameModel final : public Marlo
{
public:
    QString result;
    QString info;
    std::optional<Member> member;

    MARLO_MODEL(MemberUpdateNickNameModel, Marlo, result, info, member)
};
