#pragma once

#include "network/Marlo.h"

// The reply of an invitation ("tuMemberInvite.tuhtml"); the screen reads nothing of it.
class MemberInviteModel final : public Marlo
{
public:
    QString result;
    QString info;

    MARLO_MODEL(MemberInviteModel, Marlo, result, info)
};
