#pragma once

#include "network/Marlo.h"

// The reply of the second forgotten-password step: the member whose password may be set.
class MemberForgetPasswordSecondModel final : public Marlo
{
public:
    QString result;
    QString info;
    QString memberId;

    MARLO_MODEL(MemberForgetPasswordSecondModel, Marlo, result, info, memberId)
};
