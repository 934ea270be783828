#pragma once

#include "session/Member.h"

#include "network/BaseModel.h"

#include <optional>

// Reply of ScreenOpenAPI: the member record that replaces the locked one.
class ScreenOpenModel final : public BaseModel
{
public:
    qint64 memberId = 0;
    QString token;               // not used: the session keeps the token it had
    std::optional<Member> member;

    MARLO_MODEL(ScreenOpenModel, BaseModel, memberId, token, member)
};
