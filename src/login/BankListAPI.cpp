/*
 * Builds the bank-list request's parameters: one fixed interfaceVersion value.
 */
#include "BankListAPI.h"

KXParameters BankListAPI::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160118"), QStringLiteral("interfaceVersion"));
    return parameters;
}
