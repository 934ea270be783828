#pragma once

#include "network/BaseModel.h"

// The reply of "tuMemberUpdateHeadImage.tuhtml": nothing of its own, and not read.
class MemberUpdateHeadImageModel final : public BaseModel
{
public:
    MARLO_MODEL(MemberUpdateHeadImageModel, BaseModel)
};
