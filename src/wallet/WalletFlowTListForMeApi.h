#pragma once

#include "network/KXRequest.h"

// One page of the member's share-ticket bookings ("tuWalletFlowTListForMe.tuhtml"), 20
// to a page: the page as "p1" and its size as "p2".
class WalletFlowTListForMeApi final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WalletFlowTListForMeApi)
public:
    static constexpr int kNumberOfPage = 20;

    explicit WalletFlowTListForMeApi(int page);

    QString requestUrl() const override { return QStringLiteral("tuWalletFlowTListForMe.tuhtml"); }
    KXParameters requestParameters() const override;

    int thePage() const { return m_thePage; }
    int numberOfPage() const { return m_numberOfPage; }

private:
    const int m_thePage;
    const int m_numberOfPage = kNumberOfPage;
};
