/*
 * Builds the share-ticket transfer request: it stores the receiver and the count, and turns them
 * into the request's parameters.
 */
#include "WalletFlowTAddApi.h"

#include "session/Encrypt.h"

WalletFlowTAddApi::WalletFlowTAddApi(const QString &toMemberId, const QString &tickets, const QString &password)
    : m_theMemberId(toMemberId)
    , m_theTickets(tickets)
    , m_thePassword(Encrypt::md5Encrypt(password))
{
}

KXParameters WalletFlowTAddApi::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160216"), QStringLiteral("interfaceVersion"));
    parameters.setObjectOrNull(m_theMemberId, QStringLiteral("p1"));
    // The count is sent exactly as typed; nothing here checks that it is a number.
    parameters.setObjectOrNull(m_theTickets, QStringLiteral("p2"));
    parameters.setObjectOrNull(m_thePassword, QStringLiteral("p3"));
    return parameters;
}
