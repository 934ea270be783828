/*
 * Parses the member record, when present, beside the base reply fields.
 */
#pragma once

#include "session/Member.h"

#include "network/BaseModel.h"

// Reply of MemberDetailGetApi.
class MemberDetailGetModel final : public BaseModel
{
public:
    std::optional<Member> member;

    MARLO_MODEL(MemberDetailGetModel, BaseModel, member)
};
