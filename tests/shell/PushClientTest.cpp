#include "LogLines.h"
#include "PushSenders.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/PushClient.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QLocalServer>
#include <QRegularExpression>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTest>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

namespace {
// Records what the push client tells its delegate.
class RecordingPushDelegate final : public QObject, public PushClientDelegate
{
public:
    struct Payload
    {
        QString payloadId;
        QString messageId;
        bool offLine = true;
        QString appId;
        QByteArray bytes;
    };

    QStringList clientIds;
    QList<Payload> payloads;
    // The payloads' bytes in order, each turn's between "[" and "]".
    QList<QByteArray> deliveries;

    void pushClientDidRegisterClient(const QString &clientId) override { clientIds << clientId; }
    void pushClientDidReceivePayload(const QString &payloadId, const QString &, const QString &messageId,
                                     bool offLine, const QString &appId) override
    {
        // Fetched at once, as the application does.
        payloads.append({payloadId, messageId, offLine, appId,
                         PushClient::sharedClient()->retrivePayloadById(payloadId)});
        deliveries << payloads.last().bytes;
    }
    void pushClientWillReceivePayloads() override { deliveries << "["; }
    void pushClientDidReceivePayloads() override { deliveries << "]"; }
};

QString uniqueSocketName()
{
    return QStringLiteral("member-client-test-push-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

// Work that holds the client's thread the way a long piece of its own does (a slow store, a
// long pass of accepts): it runs in a socket notifier's turn, after the event loop has looked
// at the sockets, so what is written meanwhile waits in the kernel unseen, and the timers
// that are due come next, before the sockets are looked at again.
class BusyTurn final
{
public:
    explicit BusyTurn(std::function<void()> work)
    {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, m_fds) != 0)
            return;
        m_notifier = std::make_unique<QSocketNotifier>(qintptr(m_fds[0]), QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                         [this, work = std::move(work)] {
                             m_notifier->setEnabled(false);
                             work();
                             m_done = true;
                         });
    }
    ~BusyTurn()
    {
        m_notifier.reset();
        for (int fd : m_fds) {
            if (fd >= 0)
                ::close(fd);
        }
    }
    BusyTurn(const BusyTurn &) = delete;
    BusyTurn &operator=(const BusyTurn &) = delete;

    bool isValid() const { return m_notifier != nullptr; }
    // The work runs at the next turn of the event loop.
    bool arm()
    {
        const char byte = 1;
        return ::write(m_fds[1], &byte, 1) == 1;
    }
    bool done() const { return m_done; }

private:
    int m_fds[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> m_notifier;
    bool m_done = false;
};
} // namespace

class PushClientTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<RecordingPushDelegate> m_delegate;
    QString m_socketName;

    bool start()
    {
        return PushClient::sharedClient()->startWithAppId(QStringLiteral("TestPushAppId000000001"),
                                                          QStringLiteral("TestPushAppKey00000001"),
                                                          QStringLiteral("TestPushSecret00000001"), m_delegate.get(),
                                                          m_socketName);
    }

    // Starts with the socket's path checked every 50 ms; returns the path, empty when the
    // client does not listen.
    QString startWatchingOften()
    {
        PushClient::Limits limits;
        limits.watchIntervalMs = 50;
        PushClient::sharedClient()->setLimits(limits);
        return start() ? PushClient::sharedClient()->serverName() : QString();
    }

    // The bytes of the payloads received, sorted.
    QList<QByteArray> sortedPayloads() const
    {
        QList<QByteArray> lines;
        for (const auto &payload : std::as_const(m_delegate->payloads))
            lines << payload.bytes;
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    // The lines of held senders 0 to count - 1, sorted.
    static QList<QByteArray> sortedSenderLines(int count)
    {
        QList<QByteArray> lines;
        for (int i = 0; i < count; ++i)
            lines << HeldPushSenders::line(i);
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    // Writes the bytes through a new connection and closes it; waits for `expected` payloads.
    bool send(const QByteArray &bytes, int expected)
    {
        QLocalSocket socket;
        socket.connectToServer(m_socketName);
        if (!socket.waitForConnected(2000))
            return false;
        socket.write(bytes);
        socket.flush();
        socket.disconnectFromServer();
        return QTest::qWaitFor([&] { return m_delegate->payloads.size() >= expected; }, 3000);
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_delegate = std::make_unique<RecordingPushDelegate>();
        m_socketName = uniqueSocketName();
    }
    void cleanup()
    {
        PushClient::sharedClient()->stop();
        PushClient::sharedClient()->setLimits(PushClient::Limits());
        m_delegate.reset();
        m_env.reset();
    }

    void linesBecomePayloadsWithRunningIds()
    {
        QVERIFY(start());
        QVERIFY(PushClient::sharedClient()->isListening());
        const QByteArray first = R"({"theAssociatedType":1,"title":"订单"})";
        const QByteArray second = R"({"theAssociatedType":8})";
        const QByteArray last = R"({"theAssociatedType":21})";
        // A CRLF line, an empty line (skipped) and a last line without newline.
        QVERIFY(send(first + "\r\n\n" + second + "\n" + last, 3));

        QCOMPARE(m_delegate->payloads.size(), 3);
        const QList<QByteArray> expected{first, second, last};
        qint64 previousId = 0;
        for (int i = 0; i < 3; ++i) {
            const auto &payload = m_delegate->payloads.at(i);
            QCOMPARE(payload.bytes, expected.at(i));
            QCOMPARE(payload.offLine, false);
            QCOMPARE(payload.appId, QStringLiteral("TestPushAppId000000001"));
            QCOMPARE(payload.messageId, payload.payloadId);
            const qint64 id = payload.payloadId.toLongLong();
            QVERIFY(id > previousId);
            previousId = id;
        }
    }

    // A name that cannot be listened on says so at start with the path it tried, and
    // leaves what lies there alone.
    void aNameThatCannotBeListenedOnSaysWhere_data()
    {
        QTest::addColumn<bool>("absolute");
        QTest::newRow("a folder given as a path") << true;
        QTest::newRow("a folder in the temporary folder") << false;
    }
    void aNameThatCannotBeListenedOnSaysWhere()
    {
        QFETCH(bool, absolute);
        QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/push-folder-XXXXXX"));
        QVERIFY(folder.isValid());
        QFile inside(folder.filePath(QStringLiteral("kept")));
        QVERIFY(inside.open(QIODevice::WriteOnly));
        inside.close();
        m_socketName = absolute ? folder.path() : QFileInfo(folder.path()).fileName();
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("cannot listen for push messages on ")
                                                + QRegularExpression::escape(folder.path())
                                                + QStringLiteral(" - it is a folder")));
        QVERIFY(!start());
        QVERIFY(!PushClient::sharedClient()->isListening());
        QVERIFY(QFileInfo(folder.path()).isDir());
        QVERIFY(inside.exists());
    }

    // A folder put in the socket's place while the client listens: the client says why it
    // cannot listen there, once, leaves the folder and what it holds alone, and listens again
    // when the folder is gone.
    void aFolderInTheSocketsPlaceIsNamedAsOne()
    {
        const QString path = startWatchingOften();
        QVERIFY(!path.isEmpty());
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkdir(path));
        QFile inside(path + QStringLiteral("/kept"));
        QVERIFY(inside.open(QIODevice::WriteOnly));
        inside.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("push socket file replaced: .* - listening again"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^cannot listen for push messages on ")
                                                + QRegularExpression::escape(path)
                                                + QStringLiteral(" - it is a folder - trying again$")));
        QTest::failOnWarning(QRegularExpression(QStringLiteral("push")));
        QVERIFY(QTest::qWaitFor([] { return !PushClient::sharedClient()->isListening(); }, 3000));
        QTest::qWait(200); // several checks later, nothing more is said
        QVERIFY(QFileInfo(path).isDir());
        QVERIFY(inside.exists());

        QVERIFY(inside.remove());
        QVERIFY(QDir().rmdir(path));
        QVERIFY(TestEnvironment::waitForPushClient());
        QVERIFY(send("{\"type\":\"9\"}\n", 1));
    }

    void payloadIsHandedOutOnce()
    {
        QVERIFY(start());
        PushClient *client = PushClient::sharedClient();
        QSignalSpy received(client, &PushClient::payloadReceived);
        client->receivePayload("{\"a\":1}");
        QCOMPARE(received.count(), 1);
        const QString id = received.first().first().toString();
        // The delegate fetched it already: a second fetch, or an unknown id, gives nothing.
        QCOMPARE(m_delegate->payloads.last().bytes, QByteArray("{\"a\":1}"));
        QVERIFY(client->retrivePayloadById(id).isNull());
        QVERIFY(client->retrivePayloadById(QStringLiteral("no-such-id")).isNull());
    }

    void unfetchedPayloadsAreBounded()
    {
        PushClient *client = PushClient::sharedClient();
        client->startWithAppId(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), nullptr, QString());
        QSignalSpy received(client, &PushClient::payloadReceived);
        for (int i = 0; i < PushClient::kMaxStoredPayloads + 5; ++i)
            client->receivePayload(QByteArray::number(i));
        const QString oldest = received.first().first().toString();
        const QString newest = received.last().first().toString();
        QVERIFY(client->retrivePayloadById(oldest).isNull());
        QCOMPARE(client->retrivePayloadById(newest), QByteArray::number(PushClient::kMaxStoredPayloads + 4));
    }

    void overlongLineIsRefused()
    {
        QVERIFY(start());
        QLocalSocket socket;
        socket.connectToServer(m_socketName);
        QVERIFY(socket.waitForConnected(2000));
        socket.write(QByteArray(PushClient::kMaxLineBytes + 100, 'x'));
        socket.flush();
        QVERIFY(QTest::qWaitFor([&] { return socket.state() == QLocalSocket::UnconnectedState; }, 3000));
        QVERIFY(m_delegate->payloads.isEmpty());
        // The client still takes the next sender.
        QVERIFY(send("{\"ok\":true}\n", 1));
        QCOMPARE(m_delegate->payloads.first().bytes, QByteArray("{\"ok\":true}"));
    }

    // Three connections hold every slot; a fourth comes. Which one makes room: one that has
    // delivered its lines and waits, or one silent for a while, is closed; one with lines
    // still to be taken stops taking bytes and is read to its end; one that connected a
    // moment ago and has sent nothing yet is never closed for room. When every other one is
    // such, the newcomer itself is closed, after the lines it had sent before it was taken.
    void whichConnectionMakesRoom_data()
    {
        QTest::addColumn<int>("silentMs");
        QTest::addColumn<bool>("firstDelivers");  // the first holder sends a line that is taken
        QTest::addColumn<int>("firstWaiting");    // lines the first holder sends, kept waiting
        QTest::addColumn<bool>("newcomerWritesFirst"); // before the client takes its connection
        QTest::addColumn<bool>("newcomerWrites");
        QTest::addColumn<bool>("firstClosed");
        QTest::addColumn<bool>("newcomerKept");
        QTest::addColumn<QString>("said");

        const QString makesRoom = QStringLiteral("each new one takes the place of one");
        const QString turnedAway = QStringLiteral("a new one is closed once the lines it has sent are taken");
        QTest::newRow("one that has delivered its lines goes first")
            << 60000 << true << 0 << false << true << true << true << makesRoom;
        QTest::newRow("one silent for a while goes")
            << 100 << false << 0 << false << true << true << true << makesRoom;
        QTest::newRow("one with lines waiting is read to its end")
            << 60000 << false << 30 << false << true << true << true << makesRoom;
        QTest::newRow("the others young and silent: a silent newcomer is closed")
            << 60000 << false << 0 << false << false << false << false << turnedAway;
        QTest::newRow("the others young and silent: a newcomer that has written is read, then closed")
            << 60000 << false << 0 << true << true << false << false << turnedAway;
    }
    void whichConnectionMakesRoom()
    {
        QFETCH(int, silentMs);
        QFETCH(bool, firstDelivers);
        QFETCH(int, firstWaiting);
        QFETCH(bool, newcomerWritesFirst);
        QFETCH(bool, newcomerWrites);
        QFETCH(bool, firstClosed);
        QFETCH(bool, newcomerKept);
        QFETCH(QString, said);
        PushClient::Limits limits;
        limits.maxConnections = 3;
        limits.silentMs = silentMs;
        limits.linesPerSecond = 5; // the first holder's lines wait beyond its first five
        PushClient::sharedClient()->setLimits(limits);
        QVERIFY(start());

        std::vector<std::unique_ptr<QLocalSocket>> holders;
        for (int i = 0; i < 3; ++i) {
            holders.push_back(std::make_unique<QLocalSocket>());
            holders.back()->connectToServer(m_socketName);
            QVERIFY(holders.back()->waitForConnected(2000));
            QVERIFY(QTest::qWaitFor([&] { return PushClient::sharedClient()->connectionCount() == i + 1; }, 2000));
        }
        QList<QByteArray> expected;
        if (firstDelivers) {
            expected << "{\"delivered\":true}";
            holders[0]->write(expected.last() + '\n');
            holders[0]->flush();
            QVERIFY(QTest::qWaitFor([&] { return m_delegate->payloads.size() == 1; }, 2000));
        }
        for (int i = 0; i < firstWaiting; ++i) {
            expected << "{\"waiting\":" + QByteArray::number(i) + "}";
            holders[0]->write(expected.last() + '\n');
        }
        if (firstWaiting > 0) {
            QVERIFY(holders[0]->waitForBytesWritten(2000));
            QVERIFY(QTest::qWaitFor([&] { return m_delegate->payloads.size() == limits.linesPerSecond; },
                                    2000));
        }
        QTest::qWait(silentMs < 1000 ? silentMs + 50 : 0);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(said));
        QLocalSocket newcomer;
        const QByteArray newcomerLine = "{\"newcomer\":true}";
        if (newcomerWrites)
            expected << newcomerLine;
        // Its connection waits in the kernel until the client's event loop takes it.
        newcomer.connectToServer(m_socketName);
        QVERIFY(newcomer.waitForConnected(2000));
        if (newcomerWritesFirst) {
            newcomer.write(newcomerLine + '\n');
            QVERIFY(newcomer.waitForBytesWritten(2000));
        }
        if (newcomerWrites && !newcomerWritesFirst) {
            newcomer.write(newcomerLine + '\n');
            newcomer.flush();
        }

        QVERIFY(QTest::qWaitFor([&] { return m_delegate->payloads.size() >= expected.size(); }, 3000));
        QVERIFY(QTest::qWaitFor([&] {
            return (holders[0]->state() == QLocalSocket::UnconnectedState) == firstClosed
                && (newcomer.state() == QLocalSocket::ConnectedState) == newcomerKept;
        }, 3000));
        QTest::qWait(50); // nothing more comes, nothing else is closed
        std::sort(expected.begin(), expected.end());
        QCOMPARE(sortedPayloads(), expected);
        QCOMPARE(holders[0]->state() == QLocalSocket::UnconnectedState, firstClosed);
        QCOMPARE(holders[1]->state(), QLocalSocket::ConnectedState);
        QCOMPARE(holders[2]->state(), QLocalSocket::ConnectedState);
        QCOMPARE(newcomer.state() == QLocalSocket::ConnectedState, newcomerKept);
        QCOMPARE(PushClient::sharedClient()->connectionCount(), 3 - int(firstClosed) + int(newcomerKept));
    }

    // A crowd of senders started together while the client is busy (its event loop blocked),
    // each writing its line a moment after it connects and staying connected: more than the
    // kernel queues for the client, so the later ones connect only once it takes connections
    // again, and their lines come after. No sender is closed before it has written: every
    // line arrives and no write fails.
    void aCrowdStartedTogetherArrivesWhole()
    {
        constexpr int kSenders = 100;
        QVERIFY(start());
        HeldPushSenders crowd(PushClient::sharedClient()->serverName().toLocal8Bit());
        // Senders still waiting to connect when the test ends are let go by the socket's end.
        const auto stopFirst = qScopeGuard([] { PushClient::sharedClient()->stop(); });
        crowd.setWriteDelay([](int i) { return i % 49; });
        crowd.allowWrites();
        crowd.add(kSenders);
        // Busy until those the kernel let connect have written.
        QElapsedTimer busy;
        busy.start();
        QElapsedTimer steady;
        steady.start();
        for (int connected = -1; busy.elapsed() < 5000; QThread::msleep(5)) {
            if (crowd.connected() != connected) {
                connected = crowd.connected();
                steady.start();
            } else if (crowd.written() + crowd.failed() == connected && steady.elapsed() >= 100) {
                break;
            }
        }
        QVERIFY2(crowd.connected() < kSenders, "the kernel queued the whole crowd: no sender connected later");

        QVERIFY(QTest::qWaitFor([&] { return crowd.written() + crowd.failed() == kSenders; }, 10000));
        QCOMPARE(crowd.failed(), 0);
        QVERIFY(QTest::qWaitFor([&] { return m_delegate->payloads.size() >= kSenders; }, 5000));
        QTest::qWait(20); // nothing more comes
        QCOMPARE(sortedPayloads(), sortedSenderLines(kSenders));
    }

    // A crowd released together writes while the client's thread is busy: when its event loop
    // comes back, the connections' idle timers are due by its clock while what the crowd
    // wrote still lies in the kernel. Every line whose write succeeded arrives, once: whole
    // lines, last lines without their newline whose senders then close, the rest of a line
    // begun before, an unfinished last line whose sender closes. Nothing is said dropped, and
    // no sender that stays is closed as idle: each then writes a second line, which arrives.
    void aCrowdWritingWhileTheClientIsBusyLosesNoLine_data()
    {
        QTest::addColumn<QByteArray>("first");        // written on connecting (N: the sender's number)
        QTest::addColumn<QByteArray>("then");         // written while the client is busy
        QTest::addColumn<bool>("close");              // the senders close while it is busy
        QTest::addColumn<QList<QByteArray>>("lines"); // what sender N's lines are

        const QByteArray begun = R"({"begun":N})";
        const QByteArray line = R"({"sender":N})";
        QTest::newRow("whole lines") << QByteArray() << line + '\n' << false << QList<QByteArray>{line};
        QTest::newRow("whole lines, then the senders close")
            << QByteArray() << line + '\n' << true << QList<QByteArray>{line};
        QTest::newRow("last lines without their newline, then the senders close")
            << QByteArray() << line << true << QList<QByteArray>{line};
        QTest::newRow("the rest of a line begun before")
            << begun + "\n{\"sender\":" << QByteArray("N}\n") << false << QList<QByteArray>{begun, line};
        QTest::newRow("an unfinished last line, then the senders close")
            << begun + '\n' + line << QByteArray() << true << QList<QByteArray>{begun, line};
    }
    void aCrowdWritingWhileTheClientIsBusyLosesNoLine()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, then);
        QFETCH(bool, close);
        QFETCH(QList<QByteArray>, lines);
        // Fewer than the kernel queues for the client, so that it takes them in at once.
        constexpr int kSenders = 40;
        PushClient::Limits limits;
        // Far longer than taking the crowd in needs; the test waits it out once.
        limits.idleMs = 1500;
        limits.unfinishedLineIdleMs = limits.idleMs;
        limits.turnMs = 60000; // a turn takes a sender's unfinished line with the whole one before it
        PushClient::sharedClient()->setLimits(limits);
        QVERIFY(start());
        const auto numbered = [](QByteArray bytes, int i) { return bytes.replace('N', QByteArray::number(i)); };
        QList<QByteArray> expected;
        for (int i = 0; i < kSenders; ++i) {
            for (const QByteArray &line : std::as_const(lines))
                expected << numbered(line, i);
        }
        std::sort(expected.begin(), expected.end());

        const QByteArray again = R"({"again":N})";
        HeldPushSenders crowd(PushClient::sharedClient()->serverName().toLocal8Bit(),
                              [then, numbered](int i) { return numbered(then, i); });
        crowd.setLineEnd(QByteArray());
        if (!first.isEmpty())
            crowd.setFirstWrite([first, numbered](int i) { return numbered(first, i); });
        if (!close)
            crowd.setLastWrite([again, numbered](int i) { return numbered(again, i) + '\n'; });
        crowd.add(kSenders);
        QVERIFY(PushSenders::waitOutsideTheEventLoop([&] { return crowd.connected() == kSenders; }, 10000));
        QTest::failOnWarning(QRegularExpression(QStringLiteral("push")));
        // The client takes them in, and the whole lines of their first writes.
        const qsizetype firstLines = first.count('\n') * kSenders;
        QVERIFY(QTest::qWaitFor([&] {
            return PushClient::sharedClient()->connectionCount() == kSenders
                && m_delegate->payloads.size() == firstLines;
        }, 5000));

        BusyTurn busy([&] {
            crowd.allowWrites();
            (void)PushSenders::waitOutsideTheEventLoop([&] { return crowd.written() + crowd.failed() == kSenders; }, 10000);
            if (close) {
                crowd.release();
                (void)PushSenders::waitOutsideTheEventLoop([&] { return crowd.closed() == kSenders; }, 10000);
            }
        });
        QVERIFY(busy.isValid());
        QVERIFY(busy.arm());
        QThread::msleep(limits.idleMs + 200); // the idle timers fall due
        QVERIFY(QTest::qWaitFor([&] { return busy.done(); }, 5000));
        QCOMPARE(crowd.written(), kSenders);

        (void)QTest::qWaitFor([&] { return m_delegate->payloads.size() >= expected.size(); }, 5000);
        QTest::qWait(20); // nothing more comes
        QCOMPARE(sortedPayloads(), expected);
        if (close)
            return;

        // The senders were busy, not idle: they are all still connected, and write again.
        QCOMPARE(PushClient::sharedClient()->connectionCount(), kSenders);
        for (int i = 0; i < kSenders; ++i)
            expected << numbered(again, i);
        std::sort(expected.begin(), expected.end());
        crowd.release();
        QVERIFY(QTest::qWaitFor([&] { return crowd.lastWritten() + crowd.lastFailed() == kSenders; }, 5000));
        QCOMPARE(crowd.lastFailed(), 0);
        (void)QTest::qWaitFor([&] { return m_delegate->payloads.size() >= expected.size(); }, 5000);
        QTest::qWait(20); // nothing more comes
        QCOMPARE(sortedPayloads(), expected);
    }

    // Every slot held by a sender writing at full speed: a newcomer takes the place of one of
    // them, which stops taking bytes (its sender's next write fails) and is read to its end.
    // Every line whose write succeeded arrives, the newcomer's at once; the flooders then
    // stop and what they had written arrives too.
    void floodersClosedForANewcomerLoseNoLine()
    {
        constexpr int kFlooders = 8;
        PushClient::Limits limits;
        limits.maxConnections = kFlooders;
        PushClient::sharedClient()->setLimits(limits);
        QVERIFY(start());
        const QByteArray path = PushClient::sharedClient()->serverName().toLocal8Bit();
        // Long lines, so that what the sockets hold is a few hundred of them.
        const auto floodLine = [](int i) {
            return "{\"flood\":" + QByteArray::number(i) + ",\"text\":\"" + QByteArray(500, 'x') + "\"}";
        };
        const auto arrived = [&](const QByteArray &line) {
            return qint64(std::count_if(m_delegate->payloads.cbegin(), m_delegate->payloads.cend(),
                                        [&](const auto &payload) { return payload.bytes == line; }));
        };
        const auto allArrived = [&](const auto &enough) {
            QHash<QByteArray, qint64> counts;
            for (const auto &payload : std::as_const(m_delegate->payloads))
                ++counts[payload.bytes];
            for (int i = 0; i < kFlooders; ++i) {
                if (!enough(i, counts.value(floodLine(i))))
                    return false;
            }
            return true;
        };
        std::vector<std::unique_ptr<PushFlooder>> flooders;
        for (int i = 0; i < kFlooders; ++i) {
            flooders.push_back(std::make_unique<PushFlooder>(path, floodLine(i)));
            QVERIFY(flooders.back()->isConnected());
        }
        // Each has used its first second's lines and is slowed.
        QVERIFY(QTest::qWaitFor([&] {
            return allArrived([&](int, qint64 n) { return n > limits.linesPerSecond; });
        }, 5000));

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("each new one takes the place of one"));
        QLocalSocket newcomer;
        newcomer.connectToServer(m_socketName);
        QVERIFY(newcomer.waitForConnected(2000));
        newcomer.write("{\"newcomer\":true}\n");
        newcomer.flush();
        QVERIFY(QTest::qWaitFor([&] { return arrived("{\"newcomer\":true}") == 1; }, 3000));
        const auto failed = [](const auto &flooder) { return flooder->failed(); };
        const auto closedOnes = [&] { return std::count_if(flooders.cbegin(), flooders.cend(), failed); };
        QVERIFY(QTest::qWaitFor([&] { return closedOnes() == 1; }, 3000));
        QTest::qWait(200); // the others flood on
        for (auto &flooder : flooders)
            flooder->stop();

        // Compared below.
        (void)QTest::qWaitFor([&] {
            return allArrived([&](int i, qint64 n) { return n == flooders[size_t(i)]->linesTaken(); });
        }, 20000);
        QTest::qWait(20); // nothing more comes
        const auto closed = std::find_if(flooders.cbegin(), flooders.cend(), failed);
        const int closedIndex = int(closed - flooders.cbegin());
        QCOMPARE(arrived(floodLine(closedIndex)), (*closed)->linesTaken());
        qint64 written = 1;
        for (int i = 0; i < kFlooders; ++i) {
            QCOMPARE(arrived(floodLine(i)), flooders[size_t(i)]->linesTaken());
            written += flooders[size_t(i)]->linesTaken();
        }
        QCOMPARE(qint64(m_delegate->payloads.size()), written);
    }

    // A burst while the client's thread is busy: eight senders already connected (every
    // slot taken) and the rest connecting now each write one line and stay connected. Each
    // newcomer takes the place of one that has written before the event loop has read it:
    // its line still lies in the kernel. No line is lost.
    void burstOfSendersThatStayConnected_data()
    {
        QTest::addColumn<int>("senders");
        QTest::newRow("20") << 20;
        QTest::newRow("40") << 40;
    }
    void burstOfSendersThatStayConnected()
    {
        QFETCH(int, senders);
        const int openSlots = 8;
        PushClient::Limits limits;
        limits.maxConnections = openSlots;
        PushClient::sharedClient()->setLimits(limits);
        QVERIFY(start());
        HeldPushSenders burst(PushClient::sharedClient()->serverName().toLocal8Bit());
        burst.add(openSlots);
        QVERIFY(QTest::qWaitFor([&] {
            return burst.connected() == openSlots && PushClient::sharedClient()->connectionCount() == openSlots;
        }, 3000));

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("each new one takes the place of one"));
        burst.allowWrites();
        burst.add(senders - openSlots);
        // The client's thread is busy (not in its event loop) until every sender has written.
        (void)PushSenders::waitOutsideTheEventLoop([&] { return burst.written() + burst.failed() >= senders; }, 5000);
        QCOMPARE(burst.written(), senders);

        (void)QTest::qWaitFor([&] { return m_delegate->payloads.size() >= senders; }, 3000);
        QTest::qWait(50); // nothing more comes
        QCOMPARE(sortedPayloads(), sortedSenderLines(senders));
        QTRY_COMPARE_WITH_TIMEOUT(PushClient::sharedClient()->connectionCount(), openSlots, 2000);
    }

    // A last line without its newline is taken once its sender has closed the connection: it
    // closes, or it closes and a newcomer takes its place before the client has seen the close
    // (its thread was busy); after as many lines as a turn takes, or more. A sender still
    // connected when a newcomer takes its place has its write cut short: its whole lines
    // arrive, the unfinished one is dropped (the log says so), and its next write fails.
    void aLastLineWithoutNewlineIsTakenOnceItsSenderHasClosed_data()
    {
        QTest::addColumn<int>("wholeLines");
        QTest::addColumn<bool>("senderCloses");
        QTest::addColumn<bool>("closedForNewcomer");
        QTest::newRow("the sender closes") << 1 << true << false;
        QTest::newRow("the sender closes after many lines") << 100 << true << false;
        QTest::newRow("the sender closes, then a newcomer takes its place") << 1 << true << true;
        QTest::newRow("the sender closes after many lines, then a newcomer takes its place") << 100 << true << true;
        QTest::newRow("a newcomer takes the place of the sender still connected") << 1 << false << true;
        QTest::newRow("a newcomer takes the place of the sender still connected after many lines")
            << 100 << false << true;
    }
    void aLastLineWithoutNewlineIsTakenOnceItsSenderHasClosed()
    {
        QFETCH(int, wholeLines);
        QFETCH(bool, senderCloses);
        QFETCH(bool, closedForNewcomer);
        PushClient::Limits limits;
        limits.maxConnections = 1;
        PushClient::sharedClient()->setLimits(limits);
        QVERIFY(start());
        const QByteArray path = PushClient::sharedClient()->serverName().toLocal8Bit();

        QList<QByteArray> expected;
        QByteArray bytes;
        for (int i = 0; i < wholeLines; ++i) {
            expected << "{\"line\":" + QByteArray::number(i) + "}";
            bytes += expected.last() + '\n';
        }
        const QByteArray last = "{\"last\":true}";
        bytes += last;
        if (senderCloses)
            expected << last;
        int sender = PushSenders::connectTo(path);
        int newcomer = -1;
        const auto closeBoth = qScopeGuard([&] {
            for (int fd : {sender, newcomer}) {
                if (fd >= 0)
                    ::close(fd);
            }
        });
        QVERIFY(sender >= 0);
        QVERIFY(QTest::qWaitFor([] { return PushClient::sharedClient()->connectionCount() == 1; }, 2000));

        // The client's thread is here until the wait below: the sender's bytes, its close and
        // the newcomer's connection come to it together.
        QVERIFY(PushSenders::sendAll(sender, bytes));
        if (senderCloses)
            ::close(std::exchange(sender, -1));
        if (closedForNewcomer) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("each new one takes the place of one"));
            if (!senderCloses)
                QTest::ignoreMessage(QtWarningMsg, "push connection closed while its sender was still writing; an "
                                                   "unfinished line of 13 bytes dropped");
            newcomer = PushSenders::connectTo(path);
            QVERIFY(newcomer >= 0);
            QVERIFY(PushSenders::sendAll(newcomer, "{\"newcomer\":true}\n"));
        }

        const qsizetype count = expected.size() + int(closedForNewcomer);
        QVERIFY(QTest::qWaitFor([&] { return m_delegate->payloads.size() >= count; }, 3000));
        if (!senderCloses) {
            QVERIFY(QTest::qWaitFor([] { return PushClient::sharedClient()->connectionCount() == 1; }, 3000));
            QVERIFY2(!PushSenders::sendAll(sender, "\n"), "the rest of the cut line was written");
        }
        QTest::qWait(20); // nothing more comes
        QList<QByteArray> lines;
        for (const auto &payload : std::as_const(m_delegate->payloads))
            lines << payload.bytes;
        // The newcomer's line comes among the closed one's, which keep their order.
        QCOMPARE(lines.removeAll("{\"newcomer\":true}"), qsizetype(closedForNewcomer));
        QCOMPARE(lines, expected);
    }

    // A sender streaming its lines in 66 KB writes, which the kernel takes in pieces that
    // end inside a line, holds the only slot while it is slowed; a newcomer takes its place.
    // Its write is cut short there: every whole line it wrote arrives, the piece of the cut
    // one does not (the log says how many bytes were dropped), and its next write fails.
    void aStreamCutShortForANewcomerGivesOnlyWholeLines()
    {
        PushClient::Limits limits;
        limits.maxConnections = 1;
        PushClient::sharedClient()->setLimits(limits);
        QVERIFY(start());
        // A prime length with its newline: the end of a write, or of a piece of one, falls
        // inside a line.
        const QByteArray line = "{\"flood\":\"" + QByteArray(1009 - 13, 'x') + "\"}";
        const QByteArray newcomerLine = "{\"newcomer\":true}";
        const auto arrived = [&](const QByteArray &bytes) {
            return qint64(std::count_if(m_delegate->payloads.cbegin(), m_delegate->payloads.cend(),
                                        [&](const auto &payload) { return payload.bytes == bytes; }));
        };
        PushFlooder stream(PushClient::sharedClient()->serverName().toLocal8Bit(), line, 66 * 1024);
        QVERIFY(stream.isConnected());
        QCOMPARE(stream.lineBytes(), 1009);
        // It has used its first second's lines; the rest waits in the socket, and so does it.
        QVERIFY(QTest::qWaitFor([&] { return arrived(line) > limits.linesPerSecond; }, 5000));

        LogLines log;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("each new one takes the place of one"));
        QLocalSocket newcomer;
        newcomer.connectToServer(m_socketName);
        QVERIFY(newcomer.waitForConnected(2000));
        newcomer.write(newcomerLine + '\n');
        newcomer.flush();
        QVERIFY(QTest::qWaitFor([&] { return stream.failed(); }, 3000));
        QVERIFY(QTest::qWaitFor([&] {
            return arrived(newcomerLine) == 1 && arrived(line) >= stream.linesTaken()
                && PushClient::sharedClient()->connectionCount() == 1;
        }, 5000));
        QTest::qWait(20); // nothing more comes

        QCOMPARE(arrived(line), stream.linesTaken());
        QCOMPARE(qint64(m_delegate->payloads.size()), stream.linesTaken() + 1);
        const qint64 cut = stream.bytesTaken() % stream.lineBytes();
        const QStringList dropped = log.linesOf("client.platform.push").filter(QStringLiteral("dropped"));
        if (cut > 0)
            QCOMPARE(dropped, QStringList(QStringLiteral("push connection closed while its sender was still "
                                                         "writing; an unfinished line of %1 bytes dropped")
                                              .arg(cut)));
        else
            QCOMPARE(dropped, QStringList());
        QCOMPARE(newcomer.state(), QLocalSocket::ConnectedState);
    }

    // A sender writing at full speed is taken in turns: a turn's payloads come between
    // one pushClientWillReceivePayloads and one pushClientDidReceivePayloads, with at most
    // a turn's lines of the flood; other senders' lines come between them meanwhile. The
    // flood is slowed to its lines a second (after as many at once), said once.
    void aFloodIsTakenInTurnsBesideOtherSenders()
    {
        PushClient::Limits limits;
        limits.linesPerTurn = 4;
        limits.linesPerSecond = 20;
        PushClient::sharedClient()->setLimits(limits);
        QVERIFY(start());
        const QByteArray path = PushClient::sharedClient()->serverName().toLocal8Bit();
        const QByteArray floodLine = R"({"flood":true})";
        const auto floodTaken = [&] {
            return std::count_if(m_delegate->payloads.cbegin(), m_delegate->payloads.cend(),
                                 [&](const auto &payload) { return payload.bytes == floodLine; });
        };
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("push connection sends more than 20 lines a second"));
        QElapsedTimer flooding;
        flooding.start();
        PushFlooder flood(path, floodLine);
        QVERIFY(flood.isConnected());
        QVERIFY(QTest::qWaitFor([&] { return floodTaken() >= 20; }, 3000));

        HeldPushSenders others(path);
        others.allowWrites();
        others.add(5);
        QVERIFY(QTest::qWaitFor([&] { return others.written() == 5; }, 3000));
        QVERIFY(QTest::qWaitFor([&] { return m_delegate->payloads.size() - floodTaken() == 5; }, 3000));
        // The flood goes on, at its pace.
        QVERIFY(QTest::qWaitFor([&] { return floodTaken() >= 40; }, 5000));
        flood.stop();
        QVERIFY2(floodTaken() <= 20 + 20 * flooding.elapsed() / 1000 + 1,
                 qPrintable(QStringLiteral("%1 flood lines in %2 ms").arg(floodTaken()).arg(flooding.elapsed())));

        bool inTurn = false;
        int floodInTurn = 0;
        QList<QByteArray> otherLines;
        for (const QByteArray &delivery : std::as_const(m_delegate->deliveries)) {
            if (delivery == "[" || delivery == "]") {
                QCOMPARE(inTurn, delivery == "]");
                inTurn = delivery == "[";
                floodInTurn = 0;
                continue;
            }
            QVERIFY2(inTurn, delivery.constData());
            if (delivery == floodLine)
                QVERIFY(++floodInTurn <= limits.linesPerTurn);
            else
                otherLines << delivery;
        }
        QVERIFY(!inTurn);
        std::sort(otherLines.begin(), otherLines.end());
        QCOMPARE(otherLines, sortedSenderLines(5));
    }

    void idleConnectionsAreClosed()
    {
        PushClient::Limits limits;
        limits.idleMs = 300;
        limits.unfinishedLineIdleMs = 300;
        PushClient::sharedClient()->setLimits(limits);
        QVERIFY(start());

        // One sender says nothing, one leaves a line unfinished: both are closed, the line dropped.
        QLocalSocket silent;
        QLocalSocket unfinished;
        for (QLocalSocket *socket : {&silent, &unfinished}) {
            socket->connectToServer(m_socketName);
            QVERIFY(socket->waitForConnected(2000));
        }
        unfinished.write("{\"type\":");
        unfinished.flush();
        QTest::ignoreMessage(QtWarningMsg, "push connection left a line unfinished; closed");
        QVERIFY(QTest::qWaitFor([&] {
            return silent.state() == QLocalSocket::UnconnectedState
                && unfinished.state() == QLocalSocket::UnconnectedState;
        }, 3000));
        QCOMPARE(PushClient::sharedClient()->connectionCount(), 0);
        QVERIFY(m_delegate->payloads.isEmpty());
    }

    void unfinishedLinesShareOneCap()
    {
        PushClient::Limits limits;
        limits.maxBufferedBytes = 1000;
        PushClient::sharedClient()->setLimits(limits);
        QVERIFY(start());
        QLocalSocket first;
        first.connectToServer(m_socketName);
        QVERIFY(first.waitForConnected(2000));
        first.write(QByteArray(600, 'a'));
        first.flush();
        QVERIFY(QTest::qWaitFor([] { return PushClient::sharedClient()->connectionCount() == 1; }, 2000));
        QTest::qWait(50);

        QLocalSocket second;
        second.connectToServer(m_socketName);
        QVERIFY(second.waitForConnected(2000));
        second.write(QByteArray(600, 'b'));
        second.flush();
        QVERIFY(QTest::qWaitFor([&] { return second.state() == QLocalSocket::UnconnectedState; }, 3000));
        QCOMPARE(first.state(), QLocalSocket::ConnectedState);

        // The first one's line is still whole when it ends.
        first.write("\n");
        first.flush();
        QVERIFY(QTest::qWaitFor([&] { return m_delegate->payloads.size() == 1; }, 3000));
        QCOMPARE(m_delegate->payloads.first().bytes, QByteArray(600, 'a'));
    }

    void listensAgainAfterItsSocketFileIsRemoved()
    {
        const QString path = startWatchingOften();
        QVERIFY(!path.isEmpty());
        QVERIFY(QFile::exists(path));
        QVERIFY(QFile::remove(path));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("push socket file removed: .* - listening again"));
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(path); }, 3000));
        QVERIFY(PushClient::sharedClient()->isListening());
        QVERIFY(send("{\"type\":\"2\"}\n", 1));
    }

    // Another file put in the socket's place, as a rename over it does: the client listens
    // again, saying so once, and the next payload arrives.
    void listensAgainAfterItsSocketFileIsReplaced()
    {
        const QString path = startWatchingOften();
        QVERIFY(!path.isEmpty());
        QFile replacement(path + QStringLiteral(".replacement"));
        QVERIFY(replacement.open(QIODevice::WriteOnly));
        replacement.write("not a socket");
        replacement.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("push socket file replaced: .* - listening again"));
        QTest::failOnWarning(QRegularExpression("push socket"));
        QCOMPARE(::rename(QFile::encodeName(replacement.fileName()).constData(),
                          QFile::encodeName(path).constData()),
                 0);

        QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(path) && !QFileInfo(path).isFile(); }, 3000));
        QVERIFY(PushClient::sharedClient()->isListening());
        QVERIFY(send("{\"type\":\"7\"}\n", 1));
        QTest::qWait(200); // several checks later, nothing more is said
    }

    void listensAgainAfterTheServerClosed()
    {
        QVERIFY(!startWatchingOften().isEmpty());
        // As Qt does when accepting fails (out of file descriptors): the server closes
        // and removes its socket file, and says nothing.
        auto *server = PushClient::sharedClient()->findChild<QLocalServer *>();
        QVERIFY(server);
        server->close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("push socket stopped listening: .* - listening again"));
        QVERIFY(TestEnvironment::waitForPushClient());
        QVERIFY(send("{\"type\":\"3\"}\n", 1));
    }

    void clientIdIsReportedLaterAndKept()
    {
        QVERIFY(start());
        QVERIFY(m_delegate->clientIds.isEmpty()); // reported on a later turn, like a real client
        QVERIFY(QTest::qWaitFor([&] { return !m_delegate->clientIds.isEmpty(); }, 2000));
        const QString id = m_delegate->clientIds.first();
        QCOMPARE(id.size(), 32);

        // A new start (a new launch) reports the same id; a new data folder makes a new one.
        QVERIFY(start());
        QVERIFY(QTest::qWaitFor([&] { return m_delegate->clientIds.size() == 2; }, 2000));
        QCOMPARE(m_delegate->clientIds.at(1), id);
        m_env->replaceDataDir();
        QVERIFY(PushClient::sharedClient()->clientId() != id);
    }

    // Stopping closes every connection; what they still hold is not taken, and the log says
    // how much: lines Qt has read and lines still in the kernel alike.
    void stopSaysWhatItDidNotTake()
    {
        PushClient::Limits limits;
        limits.linesPerSecond = 1; // the first's second line waits in Qt's buffer
        PushClient::sharedClient()->setLimits(limits);
        QVERIFY(start());
        const int first = PushSenders::connectTo(PushClient::sharedClient()->serverName().toLocal8Bit());
        const int second = PushSenders::connectTo(PushClient::sharedClient()->serverName().toLocal8Bit());
        const auto closeBoth = qScopeGuard([&] {
            ::close(first);
            ::close(second);
        });
        QVERIFY(first >= 0 && second >= 0);
        QVERIFY(QTest::qWaitFor([] { return PushClient::sharedClient()->connectionCount() == 2; }, 2000));
        QVERIFY(PushSenders::sendAll(first, "{\"taken\":1}\n{\"held\":1}\n"));
        QVERIFY(QTest::qWaitFor([&] { return m_delegate->payloads.size() == 1; }, 3000));
        // The client's thread is here: these stay in the kernel.
        QVERIFY(PushSenders::sendAll(second, "{\"held\":2}\n{\"held\":3}"));

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                               "^push client stopped with 32 bytes not taken \\(from 2 of its connections\\)$")));
        PushClient::sharedClient()->stop();
        QCOMPARE(m_delegate->payloads.size(), 1);
    }

    void stopBeforeRegistrationReportsNothing()
    {
        QVERIFY(start());
        PushClient::sharedClient()->stop();
        QTest::qWait(50);
        QVERIFY(m_delegate->clientIds.isEmpty());
        QVERIFY(!PushClient::sharedClient()->isListening());
    }

    void liveSocketOfAnotherClientIsLeftAlone()
    {
        QLocalServer other;
        QVERIFY(other.listen(m_socketName));
        QVERIFY(!start());
        QVERIFY(!PushClient::sharedClient()->isListening());
        QVERIFY(other.isListening());
        // Registration is still reported: the id does not depend on the transport.
        QVERIFY(QTest::qWaitFor([&] { return !m_delegate->clientIds.isEmpty(); }, 2000));
    }

    void goneDelegateIsNotCalled()
    {
        QVERIFY(start());
        m_delegate.reset();
        PushClient::sharedClient()->receivePayload("{}"); // must not crash
        QTest::qWait(20);
        m_delegate = std::make_unique<RecordingPushDelegate>();
    }
};

REGISTER_TEST(PushClientTest);
#include "PushClientTest.moc"
