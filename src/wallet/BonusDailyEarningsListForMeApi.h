#pragma once

#include "network/KXRequest.h"

// The member's expected bonus of the last seven days.
class BonusDailyEarningsListForMeApi final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BonusDailyEarningsListForMeApi)
public:
    BonusDailyEarningsListForMeApi() = default;

    QString requestUrl() const override { return QStringLiteral("tuBonusDailyEarningsListForMe.tuhtml"); }
    KXParameters requestParameters() const override;
};
