#pragma once

#include "network/KXRequest.h"

// Asks the service for an upload token of the storage service ("tQiNiuTokenGet.thtml").
class QiNiuTokenGetApi final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QiNiuTokenGetApi)
public:
    QiNiuTokenGetApi() = default;
    QString requestUrl() const override { return QStringLiteral("tQiNiuTokenGet.thtml"); }
    KXParameters requestParameters() const override;
};
