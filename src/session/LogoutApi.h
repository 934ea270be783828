#pragma once

#include "network/KXRequest.h"

// Tells the service the member logs out ("tLogout.thtml"); its reply is not read.
class LogoutApi final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LogoutApi)
public:
    LogoutApi() = default;
    QString requestUrl() const override { return QStringLiteral("tLogout.thtml"); }
    KXParameters requestParameters() const override;
};
