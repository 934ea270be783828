#pragma once

#include "network/KXRequest.h"

// The province list of the address pickers. ("tProvinceList.thtml")
class ProvinceListAPI final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProvinceListAPI)
public:
    ProvinceListAPI() = default;

    QString requestUrl() const override { return QStringLiteral("tProvinceList.thtml"); }
    KXParameters requestParameters() const override;
};
