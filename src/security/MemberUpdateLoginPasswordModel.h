#pragma once

#include "network/Marlo.h"

// The reply of "tuMemberUpdateLoginPassword.tuhtml"; only "info" is read.
class MemberUpdateLoginPasswordModel final : public Marlo
{
public:
    QString result;
    QString info;

    MARLO_MODEL(MemberUpdateLoginPasswordModel, Marlo, result, info)
};
