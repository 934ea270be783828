#pragma once

#include "network/KXRequest.h"

// The member's share applications, all at once ("p1" and "p2" are always 0).
class WalletPayoutListForMeApi final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WalletPayoutListForMeApi)
public:
    WalletPayoutListForMeApi() = default;

    QString requestUrl() const override { return QStringLiteral("tuWalletPayoutListForMe.tuhtml"); }
    KXParameters requestParameters() const override;
};
