/*
 * Builds the P harvest request: the whole amount and the MD5 digest of the password, hashed at
 * construction.
 */
#include "WalletHarvestPAddApi.h"

#include "session/Encrypt.h"

WalletHarvestPAddApi::WalletHarvestPAddApi(int money, const QString &password)
    : m_theMoney(money)
    , m_thePassword(Encrypt::md5Encrypt(password))
{
}

KXParameters WalletHarvestPAddApi::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160202"), QStringLiteral("interfaceVersion"));
    // The amount is an int, so it is sent as a whole number, for example 300 becomes "300".
    parameters.setObjectOrNull(QString::number(m_theMoney), QStringLiteral("p1"));
    parameters.setObjectOrNull(m_thePassword, QStringLiteral("p2"));
    return parameters;
}
