#pragma once

#include "network/KXRequest.h"

// The member's remaining lucky draws and the rule that earned them ("tuLuckyDrawCountForMe.tuhtml"); the session's built-in parameters name the member.
class LuckyDrawCountForMeApi final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LuckyDrawCountForMeApi)
public:
    LuckyDrawCountForMeApi() = default;
    QString requestUrl() const override { return QStringLiteral("tuLuckyDrawCountForMe.tuhtml"); }
    KXParameters requestParameters() const override;
};
