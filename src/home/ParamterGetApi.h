#pragma once

#include "network/KXRequest.h"

// The home tab's tip line ("tParameterGet.thtml"); needs no login.
class ParamterGetApi final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ParamterGetApi)
public:
    ParamterGetApi() = default;
    QString requestUrl() const override { return QStringLiteral("tParameterGet.thtml"); }
    KXParameters requestParameters() const override;
};
