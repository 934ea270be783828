#pragma once

#include "network/KXRequest.h"

// The areas of a city, by the city's code (a direct province's own code). ("tAreaList.thtml")
class AreaListAPI final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AreaListAPI)
public:
    explicit AreaListAPI(const QString &cityId);

    QString requestUrl() const override { return QStringLiteral("tAreaList.thtml"); }
    KXParameters requestParameters() const override;

private:
    const QString _cityId;
};
