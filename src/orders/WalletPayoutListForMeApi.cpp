/*
 * Builds the query of the share-application list: the fixed interface version, and "0" for both
 * "p1" and "p2".
 */
#include "WalletPayoutListForMeApi.h"

KXParameters WalletPayoutListForMeApi::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160318"), QStringLiteral("interfaceVersion"));
    parameters.setObjectOrNull(QStringLiteral("0"), QStringLiteral("p1"));
    parameters.setObjectOrNull(QStringLiteral("0"), QStringLiteral("p2"));
    return parameters;
}
