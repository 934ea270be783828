#pragma once

#include "session/Member.h"

#include "network/KXBuiltinParametersProtocol.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

// The session of the logged-in member: the member record (memory only), the session
// token (keychain item "KXRequestSession_Session"), the last login code (user default
// "loginCode"), the push client id, the constant lists and the lock-screen flag.
// Main thread only. Created on first use, when it also becomes the request layer's
// provider of built-in parameters: call shareInstance() once at launch.
class MemberManager final : public QObject, public KXBuiltinParametersProtocol
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MemberManager)
public:
    static MemberManager *shareInstance();

    // Ends the session: clears the token and the member (keeps the login code, client id,
    // constant lists and lock flag), then shows the login screen through the handler. False,
    // with nothing changed, when the keychain cannot remove the token: the session goes on.
    static bool logout();
    // Installed by the shell: puts a navigation stack rooted at the login screen into the window.
    void setShowLoginHandler(std::function<void()> handler);

    QString loginCode() const;
    void setLoginCode(const QString &loginCode); // null or "" removes it
    bool setToken(const QString &token);         // null or "" removes it; false: it stays
    QString token() const;                       // null when there is none

    // A value of non-zero length is stored under the key, null or "" removes the key.
    // The session token's key goes to the keychain, every other key to the user defaults.
    // False only when the keychain cannot remove the token, which then stays.
    bool setobject(const QString &value, const QString &key);
    QString getObjectFromKey(const QString &key) const;

    // "skey" (the client key setting), "phoneType" "iPhone", then "token" and "memberId"
    // when there is a token and a logged-in member.
    KXParameters buildtinParameters() override;

    QString clientId() const { return m_clientId; }
    void setClientId(const QString &clientId) { m_clientId = clientId; }

    // The logged-in member, or null.
    std::shared_ptr<Member> member() const { return m_member; }
    void setMember(std::shared_ptr<Member> member) { m_member = std::move(member); }
    void setMember(const Member &member) { m_member = std::make_shared<Member>(member); }

    // Empty until the constant lists arrive.
    QStringList feedbackTypeList() const { return m_feedbackTypeList; }
    void setFeedbackTypeList(const QStringList &list) { m_feedbackTypeList = list; }
    QStringList orderReportTypeList() const { return m_orderReportTypeList; }
    void setOrderReportTypeList(const QStringList &list) { m_orderReportTypeList = list; }

    bool openLockScreen() const { return m_openLockScreen; }
    void setOpenLockScreen(bool open) { m_openLockScreen = open; }

private:
    MemberManager() = default;

    QString m_clientId;
    std::shared_ptr<Member> m_member;
    QStringList m_feedbackTypeList;
    QStringList m_orderReportTypeList;
    bool m_openLockScreen = false;
    std::function<void()> m_showLogin;
};
