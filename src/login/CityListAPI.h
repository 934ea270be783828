#pragma once

#include "network/KXRequest.h"

// The cities of a province, by the province's code. ("tCityList.thtml")
class CityListAPI final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CityListAPI)
public:
    explicit CityListAPI(const QString &provinceId);

    QString requestUrl() const override { return QStringLiteral("tCityList.thtml"); }
    KXParameters requestParameters() const override;

private:
    const QString _provinceId;
};
