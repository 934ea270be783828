#pragma once

#include "network/KXRequest.h"

// Today's check-in ("tuCheckInHistoryAdd.tuhtml"); the session's built-in parameters name the member.
class CheckInHistoryAddAPI final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CheckInHistoryAddAPI)
public:
    CheckInHistoryAddAPI() = default;
    QString requestUrl() const override { return QStringLiteral("tuCheckInHistoryAdd.tuhtml"); }
    KXParameters requestParameters() const override;
};
