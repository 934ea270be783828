#include "PushSenders.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/PushClient.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLocalServer>
#include <QRegularExpression>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <vector>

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

    void newConnectionClosesTheOneIdleLongest()
    {
        PushClient::Limits limits;
        limits.maxConnections = 3;
        PushClient::sharedClient()->setLimits(limits);
        QVERIFY(start());

        // Three silent connections hold every slot; the first then sends a whole line.
        std::vector<std::unique_ptr<QLocalSocket>> holders;
        for (int i = 0; i < 3; ++i) {
            holders.push_back(std::make_unique<QLocalSocket>());
            holders.back()->connectToServer(m_socketName);
            QVERIFY(holders.back()->waitForConnected(2000));
            QVERIFY(QTest::qWaitFor([&] { return PushClient::sharedClient()->connectionCount() == i + 1; }, 2000));
            QTest::qWait(20);
        }
        holders[0]->write("{\"type\":\"0\"}\n");
        holders[0]->flush();
        QVERIFY(QTest::qWaitFor([&] { return m_delegate->payloads.size() == 1; }, 2000));

        // A fourth is read at once; the second, idle longest, makes room.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("the one idle longest is closed"));
        QLocalSocket fourth;
        fourth.connectToServer(m_socketName);
        QVERIFY(fourth.waitForConnected(2000));
        fourth.write("{\"type\":\"4\"}\n");
        fourth.flush();
        QVERIFY(QTest::qWaitFor([&] { return m_delegate->payloads.size() == 2; }, 2000));
        QCOMPARE(m_delegate->payloads.at(1).bytes, QByteArray("{\"type\":\"4\"}"));
        QVERIFY(QTest::qWaitFor([&] { return holders[1]->state() == QLocalSocket::UnconnectedState; }, 2000));
        QCOMPARE(holders[0]->state(), QLocalSocket::ConnectedState);
        QCOMPARE(holders[2]->state(), QLocalSocket::ConnectedState);
        QCOMPARE(PushClient::sharedClient()->connectionCount(), 3);

        // The next newcomer takes the third's slot; the warning is not repeated meanwhile.
        QLocalSocket fifth;
        fifth.connectToServer(m_socketName);
        QVERIFY(fifth.waitForConnected(2000));
        fifth.write("{\"type\":\"5\"}");
        fifth.disconnectFromServer();
        QVERIFY(QTest::qWaitFor([&] { return m_delegate->payloads.size() == 3; }, 2000));
        QCOMPARE(m_delegate->payloads.at(2).bytes, QByteArray("{\"type\":\"5\"}"));
        QVERIFY(QTest::qWaitFor([&] { return holders[2]->state() == QLocalSocket::UnconnectedState; }, 2000));
        QCOMPARE(holders[0]->state(), QLocalSocket::ConnectedState);
    }

    // A burst while the client's thread is busy: eight senders already connected (every
    // slot taken) and the rest connecting now each write one line and stay connected. Each
    // newcomer closes the connection idle longest before the event loop has read it: its
    // line still lies in the kernel. No line is lost.
    void burstOfSendersThatStayConnected_data()
    {
        QTest::addColumn<int>("senders");
        QTest::newRow("20") << 20;
        QTest::newRow("40") << 40;
    }
    void burstOfSendersThatStayConnected()
    {
        QFETCH(int, senders);
        const int openSlots = PushClient::Limits().maxConnections;
        QVERIFY(start());
        HeldPushSenders burst(PushClient::sharedClient()->serverName().toLocal8Bit());
        burst.add(openSlots);
        QVERIFY(QTest::qWaitFor([&] {
            return burst.connected() == openSlots && PushClient::sharedClient()->connectionCount() == openSlots;
        }, 3000));

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("the one idle longest is closed"));
        burst.allowWrites();
        burst.add(senders - openSlots);
        // The client's thread is busy (not in its event loop) until every sender has written.
        QElapsedTimer busy;
        busy.start();
        while (burst.written() + burst.failed() < senders && busy.elapsed() < 5000)
            QThread::msleep(5);
        QCOMPARE(burst.written(), senders);

        (void)QTest::qWaitFor([&] { return m_delegate->payloads.size() >= senders; }, 3000);
        QTest::qWait(50); // nothing more comes
        QList<QByteArray> lines;
        for (const auto &payload : std::as_const(m_delegate->payloads))
            lines << payload.bytes;
        std::sort(lines.begin(), lines.end());
        QList<QByteArray> expected;
        for (int i = 0; i < senders; ++i)
            expected << HeldPushSenders::line(i);
        std::sort(expected.begin(), expected.end());
        QCOMPARE(lines, expected);
        QCOMPARE(PushClient::sharedClient()->connectionCount(), openSlots);
    }

    // A last line without its newline is taken however the connection ends: its sender
    // closes it, or a newcomer closes it; after as many lines as a turn takes, or more.
    void aLastLineWithoutNewlineIsTakenHoweverTheConnectionEnds_data()
    {
        QTest::addColumn<int>("wholeLines");
        QTest::addColumn<bool>("closedForNewcomer");
        QTest::newRow("the sender closes") << 1 << false;
        QTest::newRow("the sender closes after many lines") << 100 << false;
        QTest::newRow("closed for a newcomer") << 1 << true;
        QTest::newRow("closed for a newcomer after many lines") << 100 << true;
    }
    void aLastLineWithoutNewlineIsTakenHoweverTheConnectionEnds()
    {
        QFETCH(int, wholeLines);
        QFETCH(bool, closedForNewcomer);
        PushClient::Limits limits;
        limits.maxConnections = 1;
        PushClient::sharedClient()->setLimits(limits);
        QVERIFY(start());

        QList<QByteArray> expected;
        QByteArray bytes;
        for (int i = 0; i < wholeLines; ++i) {
            expected << "{\"line\":" + QByteArray::number(i) + "}";
            bytes += expected.last() + '\n';
        }
        expected << "{\"last\":true}";
        bytes += expected.last();
        QLocalSocket sender;
        sender.connectToServer(m_socketName);
        QVERIFY(sender.waitForConnected(2000));
        sender.write(bytes);
        QVERIFY(sender.waitForBytesWritten(2000));
        QLocalSocket newcomer;
        if (closedForNewcomer) {
            QVERIFY(QTest::qWaitFor([] { return PushClient::sharedClient()->connectionCount() == 1; }, 2000));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("the one idle longest is closed"));
            newcomer.connectToServer(m_socketName);
            QVERIFY(newcomer.waitForConnected(2000));
            expected << "{\"newcomer\":true}";
            newcomer.write(expected.last() + '\n');
            newcomer.flush();
        } else {
            sender.disconnectFromServer();
        }

        QVERIFY(QTest::qWaitFor([&] { return m_delegate->payloads.size() >= expected.size(); }, 3000));
        QTest::qWait(20); // nothing more comes
        QList<QByteArray> lines;
        for (const auto &payload : std::as_const(m_delegate->payloads))
            lines << payload.bytes;
        QCOMPARE(lines, expected);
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
        QList<QByteArray> expected;
        for (int i = 0; i < 5; ++i)
            expected << HeldPushSenders::line(i);
        QCOMPARE(otherLines, expected);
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
        PushClient::Limits limits;
        limits.watchIntervalMs = 50;
        PushClient::sharedClient()->setLimits(limits);
        QVERIFY(start());
        const QString path = PushClient::sharedClient()->serverName();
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
        PushClient::Limits limits;
        limits.watchIntervalMs = 50;
        PushClient::sharedClient()->setLimits(limits);
        QVERIFY(start());
        const QString path = PushClient::sharedClient()->serverName();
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
        PushClient::Limits limits;
        limits.watchIntervalMs = 50;
        PushClient::sharedClient()->setLimits(limits);
        QVERIFY(start());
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
