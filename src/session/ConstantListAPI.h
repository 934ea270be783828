#pragma once

#include "network/KXRequest.h"

// The feedback types and order report reasons, fetched at launch ("tConstantList.thtml").
class ConstantListAPI final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConstantListAPI)
public:
    ConstantListAPI() = default;
    QString requestUrl() const override { return QStringLiteral("tConstantList.thtml"); }
    KXParameters requestParameters() const override;
};
