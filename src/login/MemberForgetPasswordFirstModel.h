#pragma once

#include "network/Marlo.h"

// The reply of the first forgotten-password step: the member and the texts of the
// member's three security questions.
class MemberForgetPasswordFirstModel final : public Marlo
{
public:
    QString result;
    QString info;
    QString memberId;
    QString questionOne;
    QString questionTwo;
    QString questionThree;

    MARLO_MODEL(MemberForgetPasswordFirstModel, Marlo, result, info, memberId, questionOne, questionTwo, questionThree)
};
