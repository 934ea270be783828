/*
 * Builds the screen-unlock request's parameters: a fixed interface version plus the three texts
 * kept by the constructor, each under its own key.
 */
#include "ScreenOpenAPI.h"

ScreenOpenAPI::ScreenOpenAPI(const QString &ciphertext, const QString &clientId, const QString &identify)
    : m_ciphertext(ciphertext)
    , m_theClientId(clientId)
    , m_theIdentify(identify)
{
}

KXParameters ScreenOpenAPI::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160304"), QStringLiteral("interfaceVersion"));
    // Keys p1, p2 and p3 carry ciphertext, client id and identify, in that order.
    parameters.setObjectOrNull(m_ciphertext, QStringLiteral("p1"));
    parameters.setObjectOrNull(m_theClientId, QStringLiteral("p2"));
    parameters.setObjectOrNull(m_theIdentify, QStringLiteral("p3"));
    return parameters;
}
