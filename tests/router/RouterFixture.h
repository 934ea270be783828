/*
 * Helpers shared by the router tests: a member builder and a login and session reset that mirror
 * what the client does, JSON payloads in the service's shape, and a recorder of router
 * notifications. Tests call logIn after launch and resetSession around each test. A PostedRecorder
 * is made just before a push is handled, and its posted list then shows the order of what the
 * router sent.
 */
#pragma once

#include "shell/RemotePushManager.h"

#include "platform/NotificationCenter.h"
#include "platform/SoundPlayer.h"
#include "session/Member.h"
#include "session/MemberManager.h"
#include "store/GainOrderMessageManager.h"
#include "store/HomeMessageManager.h"
#include "store/PayOrderMessageManager.h"
#include "store/TakeOverOrderMessageManager.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QStringList>

#include <memory>

namespace RouterFixture {

inline const QStringList &routerNotificationNames()
{
    // A fixed list of nine names built once; the recorder subscribes to these alone, so a
    // notification under any other name is never recorded.
    static const QStringList names{
        QLatin1String(RemotePushManager::kPayAndGain),       QLatin1String(RemotePushManager::kTakeOver),
        QLatin1String(RemotePushManager::kHome),             QLatin1String(RemotePushManager::kArchive),
        QLatin1String(RemotePushManager::kEvaluation),       QLatin1String(RemotePushManager::kValueChanged),
        QLatin1String(RemotePushManager::kPayPairedSuccess), QLatin1String(RemotePushManager::kGainPairedSuccess),
        QLatin1String(RemotePushManager::kLogout),
    };
    return names;
}

// Records, in order, every notification the router can post.
class PostedRecorder final
{
public:
    PostedRecorder()
    {
        // The lambda holds this, which stays valid because the QObject member makes the recorder
        // impossible to copy or move; observers are registered against m_owner.
        for (const QString &name : routerNotificationNames())
            NotificationCenter::defaultCenter().addObserver(&m_owner, name,
                                                            [this](const Notification &n) { posted << n.name; });
    }
    QStringList posted;

private:
    QObject m_owner;
};

// The default login code matches the one the lock screen test expects inside the request
// ciphertext.
inline Member member(const QString &memberId, const QString &loginCode = QStringLiteral("A10086"))
{
    Member m;
    m.memberId = memberId;
    m.loginCode = loginCode;
    return m;
}

// Logs the member in and rebuilds every badge manager for it, as the login does.
inline void logIn(const Member &m)
{
    MemberManager::shareInstance()->setMember(m);
    HomeMessageManager::shareInstance()->start();
    PayOrderMessageManager::shareInstance()->start();
    GainOrderMessageManager::shareInstance()->start();
    TakeOverOrderMessageManager::shareInstance()->start();
}

inline void resetSession()
{
    MemberManager *session = MemberManager::shareInstance();
    // The token is left alone here; cleanup clears it separately.
    session->setMember(std::shared_ptr<Member>());
    session->setOpenLockScreen(false);
    session->setClientId(QString());
}

inline QString payload(const QJsonObject &object)
{
    // Compact output holds no newlines, so one payload is always one line on the push socket.
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// A payload as the service sends it for an order event.
inline QString orderPayload(int type, int orderType, const QString &memberId = QStringLiteral("M1"),
                            const QString &father = QStringLiteral("301"), const QString &child = QStringLiteral("9001"))
{
    // orderTableId is the father and theAssociatedId the child: the defaults give the "301" and
    // "9001" seen in store facts such as "pay row 3 301 9001".
    return payload(QJsonObject{
        {QStringLiteral("noticeSendId"), QStringLiteral("77")},
        {QStringLiteral("theAssociatedType"), type},
        {QStringLiteral("theAssociatedId"), child},
        {QStringLiteral("title"), QStringLiteral("订单通知")},
        {QStringLiteral("content"), QStringLiteral("您有新的订单消息")},
        {QStringLiteral("body"),
         QJsonObject{{QStringLiteral("sourceMemberId"), memberId},
                     {QStringLiteral("ticketCount"), 0},
                     {QStringLiteral("orderType"), orderType},
                     {QStringLiteral("orderTableId"), father},
                     {QStringLiteral("isInArchivesManage"), false}}},
    });
}

} // namespace RouterFixture
