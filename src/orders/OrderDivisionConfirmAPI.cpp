/*
 * Builds the confirm request's parameters: the interface version, then the order id, the image
 * addresses and the password digest as p1 to p3. Each value is sent unchanged, so the caller joins
 * and hashes them first.
 */
#include "OrderDivisionConfirmAPI.h"

OrderDivisionConfirmAPI::OrderDivisionConfirmAPI(const QString &orderId, const QString &imagesPath, const QString &safePassword)
    : m_orderId(orderId)
    , m_imagesPath(imagesPath)
    , m_safePassword(safePassword)
{
}

KXParameters OrderDivisionConfirmAPI::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160203"), QStringLiteral("interfaceVersion"));
    parameters.setObjectOrNull(m_orderId, QStringLiteral("p1"));
    parameters.setObjectOrNull(m_imagesPath, QStringLiteral("p2"));
    parameters.setObjectOrNull(m_safePassword, QStringLiteral("p3"));
    return parameters;
}
