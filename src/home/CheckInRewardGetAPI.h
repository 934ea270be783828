#pragma once

#include "network/KXRequest.h"

// The monthly check-in reward ("tuCheckInRewardGet.tuhtml"); the session's built-in parameters name the member.
class CheckInRewardGetAPI final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CheckInRewardGetAPI)
public:
    CheckInRewardGetAPI() = default;
    QString requestUrl() const override { return QStringLiteral("tuCheckInRewardGet.tuhtml"); }
    KXParameters requestParameters() const override;
};
