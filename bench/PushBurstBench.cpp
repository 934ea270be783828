// Push under load: a burst of 3,000 archive-flagged payloads against a burst of 3,000 order
// payloads, each handed to the router as the push client hands it over (the event loop runs
// between payloads), with the member logged in and the tab frame, the archive screen among it,
// alive. A burst ends when its last payload is handled and the user defaults are on disk.
// Bursts alternate; goal: the archive burst's median within 1.5 times the order burst's.
//
// Then the push socket under a flood: one sender writes the member's order events as fast as
// the socket takes them while 40 others send one event each, through the push client, the
// router and the store as the application wires them. Measured: the longest gap between the
// ticks of a 20 ms timer on the main thread, beside the same timer's with the client idle
// (goal: late by no more than 200 ms, the gap less the timer's period), and the latest
// one-line sender's delay from its write to its payload being handled (goal: within 1 s; the
// senders write while the main thread waits for them, which that delay includes). Each flood
// round starts once what the last one's sender had written is all taken (at its pace, some
// seconds).
//
// Then another program's lock: a fork()ed child takes the store's write lock with the SQLite C
// API for 5 s while a sender streams the member's order events (100 a second) through the push
// client, the router and the store. Measured: the longest gap of the same 20 ms timer against
// the idle client's (goal: no more than 50 ms above it: the main thread never waits on the
// lock but a few milliseconds at a time), and the payloads stored afterwards (goal: every one,
// once).
//
//     bench_PushBurstBench [rounds] [payloads per burst] [flood rounds]
#include "PushSenders.h"
#include "StoreLockHolder.h"
#include "TestEnvironment.h"

#include "platform/Paths.h"
#include "platform/PushClient.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "session/Member.h"
#include "session/MemberManager.h"
#include "shell/BaseTabBarController.h"
#include "shell/RemotePushManager.h"
#include "store/DatabaseQueue.h"
#include "store/GainOrderMessageManager.h"
#include "store/HomeMessageManager.h"
#include "store/PayOrderMessageManager.h"
#include "store/TakeOverOrderMessageManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <thread>
#include <vector>

namespace {
constexpr double kGoal = 1.5;
const QString kMember = QStringLiteral("M1");

QString text(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Payment-order events (type 1), each its own row in the store.
QString orderPayload(int i)
{
    return text(QJsonObject{
        {QStringLiteral("noticeSendId"), QString::number(i)},
        {QStringLiteral("theAssociatedType"), 1},
        {QStringLiteral("theAssociatedId"), QString::number(900000 + i)},
        {QStringLiteral("title"), QStringLiteral("订单通知")},
        {QStringLiteral("content"), QStringLiteral("您有新的订单消息")},
        {QStringLiteral("body"), QJsonObject{{QStringLiteral("sourceMemberId"), kMember},
                                             {QStringLiteral("orderType"), 1},
                                             {QStringLiteral("orderTableId"), QString::number(300 + i % 50)},
                                             {QStringLiteral("isInArchivesManage"), false}}},
    });
}

// Archive events: the flag alone.
QString archivePayload(int i)
{
    return text(QJsonObject{
        {QStringLiteral("noticeSendId"), QString::number(i)},
        {QStringLiteral("theAssociatedType"), 23},
        {QStringLiteral("theAssociatedId"), QString::number(900000 + i)},
        {QStringLiteral("title"), QStringLiteral("档案通知")},
        {QStringLiteral("content"), QStringLiteral("您有新的档案消息")},
        {QStringLiteral("body"), QJsonObject{{QStringLiteral("sourceMemberId"), kMember},
                                             {QStringLiteral("isInArchivesManage"), true}}},
    });
}

double burstMs(const QStringList &payloads)
{
    RemotePushManager *router = RemotePushManager::shareInstance();
    QElapsedTimer timer;
    timer.start();
    for (const QString &payload : payloads) {
        router->handleRemotePushMessage(payload, false);
        QCoreApplication::processEvents();
    }
    UserDefaults::standardUserDefaults().synchronize();
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

constexpr int kFloodOthers = 40;
constexpr int kTickMs = 20;
constexpr double kGapGoalMs = 200;
constexpr double kDelayGoalMs = 1000;

// An order event of the member's as a line for the push socket (order type 1 payout, 0 harvest).
QByteArray orderEventLine(const QString &orderId, int orderType, const QString &requestId)
{
    return text(QJsonObject{
        {QStringLiteral("theAssociatedType"), 1},
        {QStringLiteral("theAssociatedId"), orderId},
        {QStringLiteral("body"), QJsonObject{{QStringLiteral("sourceMemberId"), kMember},
                                             {QStringLiteral("orderType"), orderType},
                                             {QStringLiteral("orderTableId"), requestId}}},
    }).toUtf8();
}

QByteArray floodLine()
{
    return orderEventLine(QStringLiteral("OD5001"), 1, QStringLiteral("WP1003"));
}

// A harvest-order event of the member's, one per other sender.
QByteArray otherLine(int i)
{
    return orderEventLine(QStringLiteral("G%1").arg(i), 0, QStringLiteral("WG%1").arg(i));
}

// The push client's delegate wired as the application's: each payload to the router, each
// turn's payloads in one store batch.
class FloodBenchDelegate final : public QObject, public PushClientDelegate
{
public:
    std::function<void(const QByteArray &)> onPayload;

    void pushClientDidReceivePayload(const QString &payloadId, const QString &, const QString &, bool offLine,
                                     const QString &) override
    {
        const QByteArray bytes = PushClient::sharedClient()->retrivePayloadById(payloadId);
        RemotePushManager::shareInstance()->handleRemotePushMessage(QString::fromUtf8(bytes), offLine);
        if (onPayload)
            onPayload(bytes);
    }
    void pushClientWillReceivePayloads() override { DatabaseQueue::beginBatch(); }
    void pushClientDidReceivePayloads() override { DatabaseQueue::endBatch(); }
};

// The longest gap between the ticks of a 20 ms timer on this thread while the event loop runs.
struct FloodRound
{
    double longestGapMs = 0;
    double latestDelayMs = 0;
    int othersHandled = 0;
    int floodHandled = 0;
    double seconds = 0;
};

FloodRound floodRound(const QByteArray &path, FloodBenchDelegate &delegate)
{
    using Clock = HeldPushSenders::Clock;
    const QByteArray flooded = floodLine();
    QHash<QByteArray, int> others;
    for (int i = 0; i < kFloodOthers; ++i)
        others.insert(otherLine(i), i);
    std::vector<Clock::time_point> handledAt(kFloodOthers);
    FloodRound round;
    delegate.onPayload = [&](const QByteArray &bytes) {
        if (bytes == flooded) {
            ++round.floodHandled;
        } else if (const auto it = others.constFind(bytes); it != others.cend()) {
            handledAt[size_t(*it)] = Clock::now();
            ++round.othersHandled;
        }
    };

    PushFlooder flood(path, flooded);
    QTest::qWait(300); // the flood under way
    TickGaps gaps(kTickMs);
    QElapsedTimer clock;
    clock.start();
    const int floodBefore = round.floodHandled;
    gaps.start();
    QTest::qWait(500);
    // The others write while this thread is busy, so that each has written before a
    // newcomer can close it (the tests do the same); the pause is not counted as a gap.
    HeldPushSenders senders(path, otherLine);
    senders.allowWrites();
    senders.add(kFloodOthers);
    while (senders.written() + senders.failed() < kFloodOthers)
        QThread::msleep(1);
    gaps.skipPause();
    (void)QTest::qWaitFor([&] { return round.othersHandled >= kFloodOthers; }, 10000); // counted below
    QTest::qWait(1000);
    round.longestGapMs = gaps.stop();
    round.seconds = double(clock.nsecsElapsed()) / 1e9;
    round.floodHandled -= floodBefore;
    flood.stop();
    senders.release();
    for (int i = 0; i < kFloodOthers; ++i) {
        const Clock::time_point written = senders.writtenAt(i);
        if (handledAt[size_t(i)] == Clock::time_point() || written == Clock::time_point())
            continue;
        const double ms = std::chrono::duration<double, std::milli>(handledAt[size_t(i)] - written).count();
        round.latestDelayMs = std::max(round.latestDelayMs, ms);
    }
    delegate.onPayload = nullptr;
    return round;
}

constexpr int kLockMs = 5000;
constexpr int kLockStreamPerSecond = 100;
constexpr double kLockGapGoalMs = 50;

QByteArray lockStreamLine(int i)
{
    return orderEventLine(QStringLiteral("LOCK%1").arg(i), 1, QStringLiteral("WP1003"));
}

// The stream's rows in the store, as another connection reads them: all, and distinct.
std::pair<int, int> lockStreamRows(const QString &store)
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *count = nullptr;
    std::pair<int, int> rows{-1, -1};
    if (sqlite3_open_v2(store.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db,
                           "select count(*), count(distinct theChildOrderId) from PayOrderDBHelperTable "
                           "where theChildOrderId like 'LOCK%'",
                           -1, &count, nullptr) == SQLITE_OK &&
        sqlite3_step(count) == SQLITE_ROW)
        rows = {sqlite3_column_int(count, 0), sqlite3_column_int(count, 1)};
    sqlite3_finalize(count);
    sqlite3_close(db);
    return rows;
}

struct LockRound
{
    double longestGapMs = 0;
    int sent = 0;
    std::pair<int, int> stored;
    double caughtUpMs = -1; // from the lock's end until what was sent during it is stored
    bool locked = false;
};

// A stream of payloads at 100 a second; another program holds the store's write lock for 5 s of it.
LockRound lockRound(const QByteArray &path, StoreLockHolder &holder)
{
    const QString store = Paths::documents() + QStringLiteral("/RemotePushMessageV13.db");
    std::atomic<bool> stopping{false};
    std::atomic<int> sent{0};
    std::thread sender([&] {
        const int fd = PushSenders::connectTo(path);
        while (fd >= 0 && !stopping && PushSenders::sendAll(fd, lockStreamLine(sent) + '\n')) {
            ++sent;
            std::this_thread::sleep_for(std::chrono::microseconds(1000000 / kLockStreamPerSecond));
        }
        if (fd >= 0)
            ::close(fd);
    });
    LockRound round;
    TickGaps gaps(kTickMs);
    gaps.start();
    QTest::qWait(1000);
    round.locked = holder.hold(store, "BEGIN IMMEDIATE");
    QTest::qWait(kLockMs);
    holder.release();
    QElapsedTimer sinceRelease;
    sinceRelease.start();
    const int sentInLock = sent;
    if (QTest::qWaitFor([&] { return lockStreamRows(store).first >= sentInLock; }, 10000))
        round.caughtUpMs = double(sinceRelease.nsecsElapsed()) / 1e6;
    QTest::qWait(1000);
    stopping = true;
    sender.join();
    round.sent = sent;
    (void)QTest::qWaitFor([&] { return lockStreamRows(store).first >= round.sent; }, 10000); // counted below
    QTest::qWait(500);
    round.longestGapMs = gaps.stop();
    round.stored = lockStreamRows(store);
    return round;
}
} // namespace

int main(int argc, char **argv)
{
    // Forked before this process opens any SQLite file.
    StoreLockHolder otherProgram;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int rounds = args.size() > 1 ? qMax(1, args.at(1).toInt()) : 5;
    const int count = args.size() > 2 ? qMax(1, args.at(2).toInt()) : 3000;

    TestEnvironment env;
    Screen::mainScreen()->show();
    Member member;
    member.memberId = kMember;
    member.loginCode = QStringLiteral("A10086");
    MemberManager::shareInstance()->setMember(member);
    HomeMessageManager::shareInstance()->start();
    PayOrderMessageManager::shareInstance()->start();
    GainOrderMessageManager::shareInstance()->start();
    TakeOverOrderMessageManager::shareInstance()->start();
    auto *window = new Window;
    window->setRootViewController(new BaseTabBarController);
    window->makeKeyAndVisible();
    QCoreApplication::processEvents();

    QStringList archive;
    QStringList orders;
    for (int i = 0; i < count; ++i) {
        archive << archivePayload(i);
        orders << orderPayload(i);
    }

    std::vector<double> archiveTimes;
    std::vector<double> orderTimes;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2) {
            archiveTimes.push_back(burstMs(archive));
            orderTimes.push_back(burstMs(orders));
        } else {
            orderTimes.push_back(burstMs(orders));
            archiveTimes.push_back(burstMs(archive));
        }
    }

    const double a = median(archiveTimes);
    const double o = median(orderTimes);
    std::printf("push bursts of %d payloads, %d rounds each\n", count, rounds);
    std::printf("archive-flagged  median %8.1f ms  (%.2f ms a payload)\n", a, a / count);
    std::printf("order            median %8.1f ms  (%.2f ms a payload)\n", o, o / count);
    std::printf("ratio of medians %.2f (goal within %.1f): %s\n", a / o, kGoal, a / o <= kGoal ? "met" : "missed");

    // The push socket under a flood.
    const int floodRounds = args.size() > 3 ? qMax(1, args.at(3).toInt()) : 3;
    FloodBenchDelegate delegate;
    PushClient *client = PushClient::sharedClient();
    const QString socketName = QStringLiteral("push-burst-bench-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    if (!client->startWithAppId(QStringLiteral("bench"), QStringLiteral("bench"), QStringLiteral("bench"), &delegate,
                                socketName)) {
        std::printf("push socket %s: cannot listen\n", qPrintable(socketName));
        delete window;
        return 1;
    }
    const QByteArray path = client->serverName().toLocal8Bit();
    std::vector<double> idleGaps;
    std::vector<double> floodGaps;
    std::vector<double> delays;
    for (int round = 0; round < floodRounds; ++round) {
        TickGaps gaps(kTickMs);
        gaps.start();
        QTest::qWait(2000);
        idleGaps.push_back(gaps.stop());
    }
    for (int round = 0; round < floodRounds; ++round) {
        if (!QTest::qWaitFor([client] { return client->connectionCount() == 0; }, 60000))
            std::printf("the last flood is not taken after 60 s\n");
        const FloodRound flood = floodRound(path, delegate);
        floodGaps.push_back(flood.longestGapMs);
        delays.push_back(flood.latestDelayMs);
        std::printf("flood round %d: longest gap %6.1f ms (idle %5.1f ms), latest of %d one-line senders %6.1f ms,"
                    " %d flood payloads in %.1f s (%.0f a second)\n",
                    round + 1, flood.longestGapMs, idleGaps[size_t(round)], flood.othersHandled,
                    flood.latestDelayMs, flood.floodHandled, flood.seconds, flood.floodHandled / flood.seconds);
    }
    if (!QTest::qWaitFor([client] { return client->connectionCount() == 0; }, 60000))
        std::printf("the last flood is not taken after 60 s\n");
    const LockRound lock = lockRound(path, otherProgram);
    client->stop();
    const double floodGap = median(floodGaps);
    const double idleGap = median(idleGaps);
    const double delay = median(delays);
    std::printf("flood against %d one-line senders, %d rounds\n", kFloodOthers, floodRounds);
    std::printf("longest gap of a %d ms main-thread timer  median %6.1f ms, idle client %5.1f ms: late by %.1f ms"
                " (goal within %.0f ms): %s\n",
                kTickMs, floodGap, idleGap, floodGap - kTickMs, kGapGoalMs,
                floodGap - kTickMs <= kGapGoalMs ? "met" : "missed");
    std::printf("latest one-line sender, write to handled   median %6.1f ms (goal within %.0f ms): %s\n", delay,
                kDelayGoalMs, delay <= kDelayGoalMs ? "met" : "missed");
    if (!lock.locked)
        std::printf("another program's lock: the child could not take it\n");
    std::printf("another program's %d s lock during a stream of %d payloads a second: longest gap of a %d ms"
                " main-thread timer %6.1f ms, idle client %5.1f ms: %.1f ms above it (goal within %.0f ms): %s\n",
                kLockMs / 1000, kLockStreamPerSecond, kTickMs, lock.longestGapMs, idleGap, lock.longestGapMs - idleGap,
                kLockGapGoalMs, lock.locked && lock.longestGapMs - idleGap <= kLockGapGoalMs ? "met" : "missed");
    std::printf("the stream's payloads stored: %d of %d, %d distinct; those of the lock %.0f ms after its end"
                " (goal every one, once): %s\n",
                lock.stored.first, lock.sent, lock.stored.second, lock.caughtUpMs,
                lock.locked && lock.stored.first == lock.sent && lock.stored.second == lock.sent ? "met" : "missed");
    delete window;
    return 0;
}
