#pragma once

#include "network/KXRequest.h"

// A batch of free login codes for a new member ("tuLoginCodeList.tuhtml").
class LoginCodeListAPI final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoginCodeListAPI)
public:
    LoginCodeListAPI() = default;

    QString requestUrl() const override { return QStringLiteral("tuLoginCodeList.tuhtml"); }
    KXParameters requestParameters() const override;
};
