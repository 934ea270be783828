#pragma once

#include "network/Marlo.h"

// The reply of the last forgotten-password step. The screen goes by the request's own
// judgement and does not read it.
class MemberForgetPasswordThirdModel final : public Marlo
{
public:
    QString result;
    QString info;

    MARLO_MODEL(MemberForgetPasswordThirdModel, Marlo, result, info)
};
