#pragma once

#include "network/KXRequest.h"

// Transfers share tickets to another member ("tuWalletFlowTAdd.tuhtml"): the receiver's
// member id, the count as typed and the safe password's digest. The plain password is
// hashed when the request is made and not kept.
class WalletFlowTAddApi final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WalletFlowTAddApi)
public:
    WalletFlowTAddApi(const QString &toMemberId, const QString &tickets, const QString &password);

    QString requestUrl() const override { return QStringLiteral("tuWalletFlowTAdd.tuhtml"); }
    KXParameters requestParameters() const override;

    QString theMemberId() const { return m_theMemberId; }
    QString theTickets() const { return m_theTickets; }
    QString thePassword() const { return m_thePassword; } // the digest

private:
    const QString m_theMemberId;
    const QString m_theTickets;
    const QString m_thePassword;
};
