#pragma once

#include "network/KXRequest.h"

// The member's harvest applications, all at once ("p1" and "p2" are always 0).
class WalletHarvestListForMeApi final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WalletHarvestListForMeApi)
public:
    WalletHarvestListForMeApi() = default;

    QString requestUrl() const override { return QStringLiteral("tuWalletHarvestListForMe.tuhtml"); }
    KXParameters requestParameters() const override;
};
