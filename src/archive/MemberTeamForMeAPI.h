#pragma once

#include "network/KXRequest.h"

// The member's two-level team ("tuMemberTeamForMe.tuhtml"); only the built-in parameters
// name the member.
class MemberTeamForMeAPI final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MemberTeamForMeAPI)
public:
    MemberTeamForMeAPI() = default;

    QString requestUrl() const override { return QStringLiteral("tuMemberTeamForMe.tuhtml"); }
    KXParameters requestParameters() const override;
};
