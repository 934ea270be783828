#pragma once

#include "network/KXRequest.h"

// Looks the receiver of a share-ticket transfer up by login code
// ("tuWalletFlowTAddForInputLoginCode.tuhtml"): the code as typed, as "p1".
class WalletFlowTAddForInputLoginCodeApi final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WalletFlowTAddForInputLoginCodeApi)
public:
    explicit WalletFlowTAddForInputLoginCodeApi(const QString &loginCode);

    QString requestUrl() const override { return QStringLiteral("tuWalletFlowTAddForInputLoginCode.tuhtml"); }
    KXParameters requestParameters() const override;

    QString theLoginCode() const { return m_theLoginCode; }

private:
    const QString m_theLoginCode;
};
