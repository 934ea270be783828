/*
 * Builds one page request of share-ticket bookings, sending the page and the fixed page size as
 * decimal strings.
 */
#include "WalletFlowTListForMeApi.h"

WalletFlowTListForMeApi::WalletFlowTListForMeApi(int page)
    : m_thePage(page)
{
}

KXParameters WalletFlowTListForMeApi::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160308"), QStringLiteral("interfaceVersion"));
    parameters.setObjectOrNull(QString::number(m_thePage), QStringLiteral("p1"));
    // Always kNumberOfPage (20), whatever page is asked for.
    parameters.setObjectOrNull(QString::number(m_numberOfPage), QStringLiteral("p2"));
    return parameters;
}
