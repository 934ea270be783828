#pragma once

#include "network/KXRequest.h"

// One lucky draw ("tuLuckyDrawAdd.tuhtml"); the session's built-in parameters name the member.
class LuckyDrawAddApi final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LuckyDrawAddApi)
public:
    LuckyDrawAddApi() = default;
    QString requestUrl() const override { return QStringLiteral("tuLuckyDrawAdd.tuhtml"); }
    KXParameters requestParameters() const override;
};
