#pragma once

#include "network/KXRequest.h"

// The member's check-ins of the current month ("tuCheckInHistoryListForMe.tuhtml"); the session's built-in parameters name the member.
class CheckInHistoryListForMeAPI final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CheckInHistoryListForMeAPI)
public:
    CheckInHistoryListForMeAPI() = default;
    QString requestUrl() const override { return QStringLiteral("tuCheckInHistoryListForMe.tuhtml"); }
    KXParameters requestParameters() const override;
};
