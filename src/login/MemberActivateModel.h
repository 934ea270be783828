#pragma once

#include "network/Marlo.h"
#include "session/Member.h"

#include <optional>

// The reply of the activation ("tuMemberActivate.tuhtml"): the activated member.
class MemberActivateModel final : public Marlo
{
public:
    QString result;
    QString info;
    std::optional<Member> member;

    MARLO_MODEL(MemberActivateModel, Marlo, result, info, member)
};
