#pragma once

#include "network/KXRequest.h"

// The logged-in member's record, fresh from the service ("tuMemberDetailGet.tuhtml");
// the member is identified by the built-in "token" and "memberId".
class MemberDetailGetApi final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MemberDetailGetApi)
public:
    MemberDetailGetApi() = default;
    QString requestUrl() const override { return QStringLiteral("tuMemberDetailGet.tuhtml"); }
    KXParameters requestParameters() const override;
};
