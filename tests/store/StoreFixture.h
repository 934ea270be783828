#pragma once

#include "platform/Paths.h"
#include "session/Member.h"
#include "session/MemberManager.h"
#include "store/GainOrderDBHelper.h"
#include "store/HomeMessageDBHelper.h"
#include "store/MessageModel.h"
#include "store/PayOrderDBHelper.h"
#include "store/TakeOverOrderDBHelper.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace StoreFixture {

// The file the four tables share, in the current Documents folder.
inline QString storePath()
{
    return Paths::documents() + QStringLiteral("/RemotePushMessageV13.db");
}

// One of the four tables of the store, as SQL names it.
struct StoreTable
{
    NotificationTable *table;
    QString name;
    QString idColumn; // the order id a delete or prune matches
    QString columns;  // every column, the row id first
};

inline QList<StoreTable> storeTables()
{
    const QString orderColumns = QStringLiteral("userid, memberId, theMessageType, theFatherOrderId, theChildOrderId");
    const QString otherColumns = QStringLiteral("userid, memberId, theMessageType, theOrderId");
    return {{PayOrderDBHelper::shareInstance(), QStringLiteral("PayOrderDBHelperTable"),
             QStringLiteral("theFatherOrderId"), orderColumns},
            {GainOrderDBHelper::shareInstance(), QStringLiteral("GainOrderDBHelperTable"),
             QStringLiteral("theFatherOrderId"), orderColumns},
            {TakeOverOrderDBHelper::shareInstance(), QStringLiteral("TakeOverOrderDBHelperTable"),
             QStringLiteral("theOrderId"), otherColumns},
            {HomeMessageDBHelper::shareInstance(), QStringLiteral("HomeRemotePushMessage"), QStringLiteral("theOrderId"),
             otherColumns}};
}

inline void logIn(const QString &memberId)
{
    Member member;
    member.memberId = memberId;
    MemberManager::shareInstance()->setMember(member);
}

inline void logOut()
{
    MemberManager::shareInstance()->setMember(std::shared_ptr<Member>());
}

// Waits (at most 30 s) until a child process writes `line` (surrounding blanks aside); false
// when it ends first.
inline bool waitForLine(QProcess &process, const QByteArray &line)
{
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        while (process.canReadLine()) {
            if (process.readLine().trimmed() == line)
                return true;
        }
        if (process.state() == QProcess::NotRunning)
            return false;
        process.waitForReadyRead(int(qMin<qint64>(deadline.remainingTime(), 1000)));
    }
    return false;
}

// A notification as the push router fills it.
inline MessageModel notification(const QString &memberId, int type, const QString &father, const QString &child)
{
    MessageModel m;
    m.setTheMemberId(memberId);
    m.setTheMessageType(type);
    m.setTheFatherOrderId(father);
    m.setTheChildOrderId(child);
    return m;
}

// Makes a file immutable while it lives: writes fail even through descriptors opened before,
// as when a disk or a mount stops taking writes under a running client. Only root can (a mode
// does not stop root, and does not stop descriptors already open): `isImmutable()` says
// whether it worked, so that a test can skip elsewhere.
class ImmutableFile final
{
public:
    explicit ImmutableFile(const QString &path)
        : m_path(path)
        , m_immutable(QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0)
    {
    }
    ~ImmutableFile()
    {
        if (m_immutable)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
    }
    ImmutableFile(const ImmutableFile &) = delete;
    ImmutableFile &operator=(const ImmutableFile &) = delete;
    bool isImmutable() const { return m_immutable; }

private:
    QString m_path;
    bool m_immutable;
};

// While it lives, no file of this process grows past `bytes` (a write past it fails as on a
// full disk, for root and users alike); SIGXFSZ, which would end the process, is ignored.
class FileSizeLimit final
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        m_limited = ::getrlimit(RLIMIT_FSIZE, &m_before) == 0;
        rlimit limit = m_before;
        limit.rlim_cur = bytes;
        m_limited = m_limited && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        if (m_limited)
            ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool isLimited() const { return m_limited; }

private:
    rlimit m_before{};
    bool m_limited = false;
    void (*m_signal)(int) = SIG_DFL;
};

} // namespace StoreFixture
