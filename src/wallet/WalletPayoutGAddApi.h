#pragma once

#include "network/KXRequest.h"

// A share application ("tuWalletPayoutGAdd.tuhtml"): the amount and the safe
// password, which leaves the client only as its MD5 digest.
class WalletPayoutGAddApi final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WalletPayoutGAddApi)
public:
    // The password as typed; it is hashed here.
    WalletPayoutGAddApi(int money, const QString &password);

    QString requestUrl() const override { return QStringLiteral("tuWalletPayoutGAdd.tuhtml"); }
    KXParameters requestParameters() const override;

    int theMoney() const { return m_theMoney; }
    QString thePassword() const { return m_thePassword; }

private:
    const int m_theMoney;
    const QString m_thePassword;
};
