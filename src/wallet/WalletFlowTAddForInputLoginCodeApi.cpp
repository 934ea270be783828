/*
 * Builds the receiver lookup request, which sends the stored login code as p1 along with an
 * interface version.
 */
#include "WalletFlowTAddForInputLoginCodeApi.h"

WalletFlowTAddForInputLoginCodeApi::WalletFlowTAddForInputLoginCodeApi(const QString &loginCode)
    : m_theLoginCode(loginCode)
{
}

// The code goes out unchanged; nothing here trims it or checks that it is empty.
KXParameters WalletFlowTAddForInputLoginCodeApi::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160318"), QStringLiteral("interfaceVersion"));
    parameters.setObjectOrNull(m_theLoginCode, QStringLiteral("p1"));
    return parameters;
}
