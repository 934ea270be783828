#pragma once

#include "network/Marlo.h"

// The reply of "tuMemberUpdatePayPassword.tuhtml"; only "info" is read.
class MemberUpdatePayPasswordModel final : public Marlo
{
public:
    QString result;
    QString info;

    MARLO_MODEL(MemberUpdatePayPasswordModel, Marlo, result, info)
};
