/*
 * Builds the G harvest request: the whole amount and the MD5 digest of the password, hashed at
 * construction.
 */
#include "WalletHarvestGAddApi.h"

#include "session/Encrypt.h"

WalletHarvestGAddApi::WalletHarvestGAddApi(int money, const QString &password)
    : m_theMoney(money)
    , m_thePassword(Encrypt::md5Encrypt(password))
{
}

KXParameters WalletHarvestGAddApi::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160202"), QStringLiteral("interfaceVersion"));
    // The amount is an int, so it is sent as a whole number, for example 300 becomes "300".
    parameters.setObjectOrNull(QString::number(m_theMoney), QStringLiteral("p1"));
    parameters.setObjectOrNull(m_thePassword, QStringLiteral("p2"));
    return parameters;
}
