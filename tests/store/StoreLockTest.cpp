#include "../shell/ShellFixture.h"
#include "LogLines.h"
#include "OtherProgram.h"
#include "PushSenders.h"
#include "RawDatabase.h"
#include "StoreCallTimes.h"
#include "StoreFixture.h"
#include "TestRegistry.h"

#include "platform/PushClient.h"
#include "platform/Screen.h"
#include "platform/SoundPlayer.h"
#include "platform/TabBarItem.h"
#include "shell/BaseTabBarController.h"
#include "store/HomeMessageManager.h"
#include "store/PayOrderMessageManager.h"
#include "store/TakeOverOrderMessageManager.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {
const QString kLockMember = QStringLiteral("4711");
// No call into the store waits on another program's lock longer (SQLite gives it 5 ms at a
// time), nor holds the main thread longer, its processor time and waits on the lock together.
constexpr double kLongestLockWaitMs = 50;
constexpr double kLongestStoreCallMs = 500;
// Nor does a call sleep or block otherwise: its wall time, less its processor time, its waits
// on the lock and the time it waited for a processor (which a busy core lengthens), stays below
// this (a store in memory writes no disk).
constexpr double kLongestOtherWaitMs = 150;

// The member's notification i: a payout order event, a take-over event and a customer-service
// event in turn, each with an id of its own.
QByteArray lockPayload(int i)
{
    const QByteArray n = QByteArray::number(i);
    switch (i % 3) {
    case 0:
        return R"({"theAssociatedType":1,"theAssociatedId":"P)" + n +
               R"(","body":{"sourceMemberId":"4711","orderType":1,"orderTableId":"WP1003"}})";
    case 1:
        return R"({"theAssociatedType":8,"theAssociatedId":"T)" + n + R"(","body":{"sourceMemberId":"4711"}})";
    default:
        return R"({"theAssociatedType":13,"theAssociatedId":"H)" + n + R"(","body":{"sourceMemberId":"4711"}})";
    }
}

// The ids that payloads first … first + count - 1 store in each table, in their order, after
// the rows already there.
QStringList lockedRowIds(const QStringList &before, int count, int table)
{
    static const char kPrefix[] = {'P', 'T', 'H'};
    QStringList ids = before;
    for (int i = 0; i < count; ++i) {
        if (i % 3 == table)
            ids << QLatin1Char(kPrefix[table]) + QString::number(i);
    }
    return ids;
}

// Another process sending one payload every 50 ms (20 a second) on a connection of its own.
// Its end does not wait out the pause after its last payload.
class PacedSender final
{
public:
    PacedSender(const QByteArray &path, int count)
        : m_thread([this, path, count] {
              const int fd = PushSenders::connectTo(path);
              for (int i = 0; fd >= 0 && i < count; ++i) {
                  if (!PushSenders::sendAll(fd, lockPayload(i) + '\n'))
                      break;
                  ++m_sent;
                  std::unique_lock lock(m_mutex);
                  if (m_stop.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_stopping; }))
                      break;
              }
              if (fd >= 0)
                  ::close(fd);
          })
    {
    }
    ~PacedSender()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_stop.notify_all();
        m_thread.join();
    }
    PacedSender(const PacedSender &) = delete;
    PacedSender &operator=(const PacedSender &) = delete;
    int sent() const { return m_sent; }

private:
    std::atomic<int> m_sent{0};
    std::mutex m_mutex;
    std::condition_variable m_stop;
    bool m_stopping = false;
    std::thread m_thread;
};

Member lockMember()
{
    Member member;
    member.memberId = kLockMember;
    member.loginCode = QStringLiteral("A10086");
    member.theState = 1;
    return member;
}
} // namespace

class StoreLockTest : public QObject, private ShellFixture
{
    Q_OBJECT
private:
    // The member logs in as the login does (the badge managers count their rows) and the tab
    // frame shows.
    BaseTabBarController *logInWithTabs()
    {
        MemberManager::shareInstance()->setMember(lockMember());
        HomeMessageManager::shareInstance()->start();
        PayOrderMessageManager::shareInstance()->start();
        TakeOverOrderMessageManager::shareInstance()->start();
        auto *tabs = new BaseTabBarController;
        m_delegate->window()->setRootViewController(tabs);
        return tabs;
    }

    // The other program lets the lock go: with no further write to carry them, every
    // payload's row is stored once, after `earlierPayRows`, and the badges count them all (how
    // soon is PushBurstBench's to measure: a busy machine's clock says nothing of the client);
    // no call into the store that `times` saw waited on the lock longer than kLongestLockWaitMs
    // (though they met it) nor held the main thread longer than kLongestStoreCallMs.
    void releaseTheLockAndVerifyEverythingShows(BaseTabBarController *tabs, const StoreCallTimes &times,
                                                const QStringList &earlierPayRows, int payloads)
    {
        QVERIFY(StoreFixture::otherProgram().release());
        const QList<QStringList> all{lockedRowIds(earlierPayRows, payloads, 0), lockedRowIds({}, payloads, 1),
                                     lockedRowIds({}, payloads, 2)};
        const QString total = QString::number(all.value(0).size() + all.value(1).size());
        const bool shown = QTest::qWaitFor(
            [&] {
                return storedIds() == all && accountBadge(tabs) == total &&
                       HomeMessageManager::shareInstance()->theServiceBadge() == all.value(2).size();
            },
            30000);
        QCOMPARE(storedIds(), all);
        QVERIFY2(shown, qPrintable(QStringLiteral("the badges showed %1 and %2 after the lock, not %3 and %4")
                                       .arg(accountBadge(tabs))
                                       .arg(HomeMessageManager::shareInstance()->theServiceBadge())
                                       .arg(total)
                                       .arg(all.value(2).size())));
        QVERIFY2(times.lockWaitMs() > 0, "no call into the store was seen waiting on the lock");
        QVERIFY2(times.longestLockWaitMs() <= kLongestLockWaitMs,
                 qPrintable(QStringLiteral("a call into the store waited %1 ms on the lock (%2 ms in all)")
                                .arg(times.longestLockWaitMs(), 0, 'f', 1)
                                .arg(times.lockWaitMs(), 0, 'f', 1)));
        QVERIFY2(times.longestMs() <= kLongestStoreCallMs,
                 qPrintable(QStringLiteral("a call into the store held the main thread %1 ms (%2 calls, %3 ms "
                                           "waiting on the lock in all)")
                                .arg(times.longestMs(), 0, 'f', 1)
                                .arg(times.calls())
                                .arg(times.lockWaitMs(), 0, 'f', 1)));
        if (!times.seesProcessorWaits()) {
            qWarning("the kernel does not say how long a thread waited for a processor: the store's calls are "
                     "not checked for other waits");
            return;
        }
        QVERIFY2(times.longestOtherWaitMs() <= kLongestOtherWaitMs,
                 qPrintable(QStringLiteral("a call into the store slept or blocked %1 ms besides its waits on the "
                                           "lock (%2 ms on the wall clock)")
                                .arg(times.longestOtherWaitMs(), 0, 'f', 1)
                                .arg(times.otherWaitCallWallMs(), 0, 'f', 1)));
    }

    static QString accountBadge(BaseTabBarController *tabs)
    {
        return tabs->viewControllers().value(1)->tabBarItem()->badgeValue();
    }

    // Each table's ids, in row order, as another program reads them.
    static QList<QStringList> storedIds()
    {
        RawDatabase raw;
        QList<QStringList> ids;
        for (const QString &table :
             {QStringLiteral("PayOrderDBHelperTable"), QStringLiteral("TakeOverOrderDBHelperTable"),
              QStringLiteral("HomeRemotePushMessage")}) {
            ids << raw.rows(QStringLiteral("select %1 from %2 order by userid")
                                .arg(table.startsWith(QLatin1String("Pay")) ? QStringLiteral("theChildOrderId")
                                                                            : QStringLiteral("theOrderId"),
                                     table));
        }
        return ids;
    }

private Q_SLOTS:
    void initTestCase()
    {
        Screen::mainScreen()->show();
        SoundPlayer::sharedPlayer()->setMuted(true);
        m_folders = TestEnvironment::Folders::InMemory; // the cases time the main thread
    }
    void init() { QVERIFY(setUpClient()); }
    void cleanup()
    {
        StoreFixture::otherProgram().release();
        tearDownClient();
    }

    // Another program holds the store's write lock while notifications come in at 20 a
    // second and the account list reloads its badges: the screen keeps answering (no call into
    // the store waits on the lock more than a few milliseconds or holds the main thread long,
    // counted as the client's own processor time and lock waits, which a busy core does not
    // change), nothing is lost or said, and once the lock ends every notification is stored
    // once, in order, and counted on the badges.
    void aLockHeldByAnotherProgramLosesNothingAndFreezesNothing()
    {
        constexpr int kPayloads = 40;
        QVERIFY(launchClient());
        BaseTabBarController *tabs = logInWithTabs();
        QVERIFY(PayOrderDBHelper::shareInstance()->theDataBaseQueue()->isUsable());
        LogLines log;
        QSignalSpy handled(PushClient::sharedClient(), &PushClient::payloadReceived);
        QVERIFY(StoreFixture::otherProgram().hold(StoreFixture::storePath(), "BEGIN IMMEDIATE"));
        const StoreCallTimes times;
        {
            PacedSender sender(PushClient::sharedClient()->serverName().toLocal8Bit(), kPayloads);
            QVERIFY(QTest::qWaitFor([&] { return handled.size() >= kPayloads / 2; }, 10000));
            // The account list's reload reads the store the lock keeps from taking the rows.
            PayOrderMessageManager::shareInstance()->synchronousMessageDataWithFatherIdArray(
                {QStringLiteral("WP1003")});
            HomeMessageManager::shareInstance()->start();
            QVERIFY(QTest::qWaitFor([&] { return handled.size() >= kPayloads; }, 10000));
        }
        QCOMPARE(storedIds(), (QList<QStringList>{{}, {}, {}}));
        QVERIFY(!PayOrderDBHelper::shareInstance()->theDataBaseQueue()->isInMemory());

        releaseTheLockAndVerifyEverythingShows(tabs, times, {}, kPayloads);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(log.linesOf("client.store"), QStringList());
    }

    void writesHeldBackByALockKeepTheirOrder_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("a few") << 7;
        QTest::newRow("more than one transaction stores") << 1201;
    }
    // Writes that another program's lock holds back are stored in the order they were made,
    // each once, however many: a delete made between two inserts of its order id removes the
    // first only.
    void writesHeldBackByALockKeepTheirOrder()
    {
        QFETCH(int, count);
        PayOrderDBHelper *pay = PayOrderDBHelper::shareInstance();
        QVERIFY(pay->theDataBaseQueue()->isUsable());
        const QString rowsSql = QStringLiteral("select theFatherOrderId || ':' || theChildOrderId from "
                                               "PayOrderDBHelperTable order by userid");
        QVERIFY(StoreFixture::otherProgram().hold(StoreFixture::storePath(), "BEGIN IMMEDIATE"));
        QStringList made;
        for (int i = 0; i < count; ++i) {
            const QString father = QStringLiteral("F%1").arg(i % 5);
            if (i % 50 == 6) {
                pay->deleteMessageWithFatherOrderId(father, kLockMember);
                made.removeIf([&](const QString &row) { return row.startsWith(father + QLatin1Char(':')); });
            } else {
                pay->insertMessage(StoreFixture::notification(kLockMember, 1, father, QString::number(i)));
                made << father + QLatin1Char(':') + QString::number(i);
            }
        }
        QCOMPARE(RawDatabase().rows(rowsSql), QStringList());
        QVERIFY(StoreFixture::otherProgram().release());
        QVERIFY(QTest::qWaitFor([&] { return RawDatabase().rows(rowsSql) == made; }, 10000));
    }

    void aLockHeldAtLaunchIsWaitedOut_data()
    {
        QTest::addColumn<QByteArray>("earlier");  // what the store holds before the launch
        QTest::addColumn<QByteArray>("lock");     // what the other program does, its transaction left open
        QTest::addColumn<QStringList>("payRows"); // the payout rows before the run's
        const QByteArray payTable = "create table PayOrderDBHelperTable (userid integer primary key autoincrement, "
                                    "memberId text DEFAULT NULL,theMessageType integer DEFAULT 0,theFatherOrderId "
                                    "text DEFAULT NULL, theChildOrderId text DEFAULT NULL);";
        const QByteArray earlierRow = "insert into PayOrderDBHelperTable (memberId, theMessageType, theFatherOrderId, "
                                      "theChildOrderId) values ('4711', 1, 'WP1003', 'E0');";
        // Readers are not held back by a writer: the earlier rows show during the lock.
        QTest::newRow("the write lock of a WAL store with earlier rows")
            << "PRAGMA journal_mode=WAL;" + payTable + earlierRow << QByteArray("BEGIN IMMEDIATE") << QStringList{"E0"};
        // The tables cannot be made until the lock ends.
        QTest::newRow("the write lock of a new WAL store without tables")
            << QByteArray("PRAGMA journal_mode=WAL;") << QByteArray("BEGIN IMMEDIATE") << QStringList{};
        // Nothing can be read, checked or put in WAL mode, and a -journal lies beside the store.
        QTest::newRow("a store another program writes without a log")
            << payTable + earlierRow
            << QByteArray("BEGIN EXCLUSIVE; insert into PayOrderDBHelperTable (memberId, theMessageType, "
                          "theFatherOrderId, theChildOrderId) values ('4711', 1, 'WP1003', 'X0')")
            << QStringList{"E0", "X0"};
    }
    // Another program holds the store locked when the client starts, the member logs in and
    // notifications come: the store is not moved to memory nor set aside, nothing is said, and
    // once the lock ends the run's rows are stored once, after the earlier ones, and the
    // badges count them all.
    void aLockHeldAtLaunchIsWaitedOut()
    {
        QFETCH(QByteArray, earlier);
        QFETCH(QByteArray, lock);
        QFETCH(QStringList, payRows);
        constexpr int kPayloads = 9;
        QVERIFY(QDir().mkpath(Paths::documents()));
        {
            RawDatabase raw;
            for (const QByteArray &statement : earlier.split(';')) {
                if (!statement.isEmpty())
                    QVERIFY(raw.run(QString::fromUtf8(statement)));
            }
        }
        QVERIFY(StoreFixture::otherProgram().hold(StoreFixture::storePath(), lock));
        const StoreCallTimes times; // the launch's opens too
        LogLines log;
        QVERIFY(launchClient());
        BaseTabBarController *tabs = logInWithTabs();
        QSignalSpy handled(PushClient::sharedClient(), &PushClient::payloadReceived);
        {
            PacedSender sender(PushClient::sharedClient()->serverName().toLocal8Bit(), kPayloads);
            QVERIFY(QTest::qWaitFor([&] { return handled.size() >= kPayloads; }, 10000));
        }
        QVERIFY(!PayOrderDBHelper::shareInstance()->theDataBaseQueue()->isInMemory());

        releaseTheLockAndVerifyEverythingShows(tabs, times, payRows, kPayloads);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!PayOrderDBHelper::shareInstance()->theDataBaseQueue()->isInMemory());
        QCOMPARE(log.linesOf("client.store"), QStringList());
        QCOMPARE(QDir(Paths::documents()).entryList({QStringLiteral("*.damaged-*")}), QStringList());
    }
};

REGISTER_TEST(StoreLockTest);
#include "StoreLockTest.moc"
