/*
 * Stores session state in two places, chosen by key in setobject and getObjectFromKey: the token
 * goes to the keychain, and every other key goes to the user defaults. The singleton is created on
 * the first call and registers itself as the request layer's provider of built-in parameters.
 * logout clears the token, then the member, and then invokes the installed login handler.
 */
#include "MemberManager.h"

#include "SessionLogging.h"

#include "network/AppConfig.h"
#include "network/KXRequestConfig.h"
#include "platform/Keychain.h"
#include "platform/UserDefaults.h"

namespace {
const auto kTokenKey = "KXRequestSession_Session";
const auto kLoginCodeKey = "loginCode";
} // namespace

MemberManager *MemberManager::shareInstance()
{
    // A function-local static, so construction and registration run only on the first call.
    static MemberManager *instance = [] {
        auto *session = new MemberManager;
        KXRequestConfig::sharedInstance()->setBuiltinParametersManager(session);
        return session;
    }();
    return instance;
}

bool MemberManager::logout()
{
    MemberManager *session = shareInstance();
    // A token the keychain still holds would be read back by the next launch: the session goes on.
    if (!session->setToken(QString()))
        return false;
    // The member is dropped only after the token is gone, so a failed removal leaves the whole
    // session as it was.
    session->setMember(nullptr);
    if (session->m_showLogin)
        session->m_showLogin();
    else
        qCWarning(lcSession) << "session ended, but no login screen is installed";
    return true;
}

void MemberManager::setShowLoginHandler(std::function<void()> handler)
{
    m_showLogin = std::move(handler);
}

KXParameters MemberManager::buildtinParameters()
{
    KXParameters parameters;
    parameters.setObjectOrNull(AppConfig::clientKey(), QStringLiteral("skey"));
    parameters.setObjectOrNull(QStringLiteral("iPhone"), QStringLiteral("phoneType"));
    parameters.setObjectOrNull(token(), QStringLiteral("token"));
    parameters.setObjectOrNull(m_member ? m_member->memberId : QString(), QStringLiteral("memberId"));
    return parameters;
}

QString MemberManager::loginCode() const
{
    return getObjectFromKey(QLatin1String(kLoginCodeKey));
}

void MemberManager::setLoginCode(const QString &loginCode)
{
    setobject(loginCode, QLatin1String(kLoginCodeKey));
}

bool MemberManager::setToken(const QString &token)
{
    return setobject(token, QLatin1String(kTokenKey));
}

QString MemberManager::token() const
{
    return getObjectFromKey(QLatin1String(kTokenKey));
}

bool MemberManager::setobject(const QString &value, const QString &key)
{
    if (key == QLatin1String(kTokenKey)) {
        // The token is a secret: it lives in the keychain, never in the user defaults.
        if (value.isEmpty())
            return Keychain::deleteItem(key, key);
        // A failed write is logged and the method still returns true, so only a failed delete
        // reports false.
        if (!Keychain::setPasswordData(value.toUtf8(), key, key))
            qCWarning(lcSession) << "could not store the session token";
        return true;
    }
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    // An empty value removes the key rather than storing an empty string.
    if (value.isEmpty())
        defaults.removeObjectForKey(key);
    else
        defaults.setObject(value, key);
    // The defaults are flushed after every write, removals included.
    defaults.synchronize();
    return true;
}

QString MemberManager::getObjectFromKey(const QString &key) const
{
    if (key == QLatin1String(kTokenKey)) {
        const QByteArray data = Keychain::passwordData(key, key);
        // A missing item gives a null string, which token() returns as no session.
        return data.isNull() ? QString() : QString::fromUtf8(data);
    }
    return UserDefaults::standardUserDefaults().stringForKey(key);
}
