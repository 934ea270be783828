/*
 * Drives KXRequest subclasses end to end against FakeService, a local HTTP server whose replies
 * each test scripts per path, and checks what the success and failure blocks, the delegate and the
 * server saw. Most tests build a Fixture, which points the configured base address at the fake
 * service and forces reachability to Undetermined, then start requests through startWatched and
 * spin the event loop with spinUntil until an outcome arrives. The cases cover judging replies,
 * transport failures, redirects, size caps and deadlines, form encoding and parameters, delivery
 * order, request lifetime, cancelling and the reply cache. Requests are made with new and never
 * deleted by the tests; flushDeletes runs deferred deletions so QPointer checks see when a request
 * has removed itself.
 */
#include "FakeService.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "network/AppConfig.h"
#include "network/KXBuiltinParametersProtocol.h"
#include "network/KXRequest.h"
#include "network/KXRequestConfig.h"
#include "network/KXRequestDataCache.h"
#include "network/KXRequestDelegate.h"
#include "network/KXRequestManager.h"
#include "platform/Clock.h"
#include "platform/Network.h"
#include "platform/Settings.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTest>
#include <QThread>

namespace {

// An endpoint class as the screens write them: path, version, inputs as "p1", "p2".
class EchoAPI final : public KXRequest
{
public:
    // Parameters are rebuilt from the stored texts on each call, so tests may change m_extra,
    // m_method, m_headers and m_base after construction and before starting.
    explicit EchoAPI(const QString &path, const QString &p1 = QString(), const QString &p2 = QString())
        : m_path(path)
        , m_p1(p1)
        , m_p2(p2)
    {
    }
    QString requestUrl() const override { return m_path; }
    KXParameters requestParameters() const override
    {
        KXParameters params;
        // setObjectOrNull takes the value first and the key second; a null p1 or p2 leaves its key
        // out of the form while an empty text is sent, as nilIsNotSentEmptyIs checks.
        params.setObjectOrNull(QStringLiteral("20160304"), QStringLiteral("interfaceVersion"));
        params.setObjectOrNull(m_p1, QStringLiteral("p1"));
        params.setObjectOrNull(m_p2, QStringLiteral("p2"));
        // Each extra entry is either a text or a text list; a list goes out as the same key
        // repeated, as formEncodingAsTheServiceReceivesIt checks.
        for (const auto &[key, value] : m_extra.entries()) {
            if (const QString *text = std::get_if<QString>(&value))
                params.setObjectOrNull(*text, key);
            else
                params.setObjectOrNull(std::get<QStringList>(value), key);
        }
        return params;
    }
    RequestMethod requestMethod() const override { return m_method; }
    QMap<QString, QString> requestHeaderFieldValueDictionary() const override { return m_headers; }
    QString baseUrl() const override { return m_base; }

    KXParameters m_extra;
    RequestMethod m_method = POST;
    QMap<QString, QString> m_headers;
    // Empty by default, in which case the configured base address is used; headersAndAddresses
    // sets it to show a request's own base replacing the configured one.
    QString m_base = QStringLiteral("");

private:
    QString m_path;
    QString m_p1;
    QString m_p2;
};

// A class with a reply cache, like the country list.
class CachedAPI final : public KXRequest
{
public:
    // Turns on reply caching at construction; the lifetime decides freshness in seconds, and zero
    // or a negative lifetime stops both reading and writing, per noCacheWithoutAPositiveLifetime.
    explicit CachedAPI(qint64 lifetime, const QString &p1 = QString())
        : m_lifetime(lifetime)
        , m_p1(p1)
    {
        setShouldCacheResponse(true);
    }
    QString requestUrl() const override { return QStringLiteral("tCountryList.thtml"); }
    KXParameters requestParameters() const override
    {
        KXParameters params;
        params.setObjectOrNull(QStringLiteral("20160406"), QStringLiteral("interfaceVersion"));
        // p1 differs between instances, yet cacheFreshness shows them sharing one entry, so these
        // parameters do not enter the cache key.
        params.setObjectOrNull(m_p1, QStringLiteral("p1"));
        return params;
    }
    qint64 cacheTimeInSeconds() const override { return m_lifetime; }

private:
    qint64 m_lifetime;
    QString m_p1;
};

// Installs itself as the global built-in parameter source for its lifetime and unregisters on
// destruction, so a test can scope it with an optional.
class TestProvider final : public KXBuiltinParametersProtocol
{
public:
    TestProvider() { KXRequestConfig::sharedInstance()->setBuiltinParametersManager(this); }
    ~TestProvider() override { KXRequestConfig::sharedInstance()->setBuiltinParametersManager(nullptr); }
    KXParameters buildtinParameters() override { return params; }
    KXParameters params;
};

class RecordingDelegate final : public QObject, public KXRequestDelegate
{
public:
    // Records "nil" for a success, where the error text is null, and the message otherwise, so
    // tests compare order and content as one list.
    void requestDidFinished(KXBaseRequest *, const QString &error) override { calls << (error.isNull() ? "nil" : error); }
    QStringList calls;
};

// Kept behind a shared_ptr captured by both blocks, so it outlives the start call and the test
// reads whatever the blocks recorded.
struct Outcome
{
    int successes = 0;
    int failures = 0;
    QString message;
    QJsonObject reply;
    QStringList order; // what ran, in order
    int calls() const { return successes + failures; }
};

// Starts the request with blocks that count outcomes and keep the last reply or message; a given
// context is passed on, and destroyedContextDropsTheBlocks shows that deleting it stops the blocks
// from running.
std::shared_ptr<Outcome> startWatched(KXBaseRequest *request, QObject *context = nullptr)
{
    auto outcome = std::make_shared<Outcome>();
    request->startRequestWithCompletionBlockWithSuccess(
        [outcome](KXBaseRequest *, const QJsonObject &reply) {
            ++outcome->successes;
            outcome->reply = reply;
            outcome->order << QStringLiteral("success");
        },
        [outcome](KXBaseRequest *, const QString &message) {
            ++outcome->failures;
            outcome->message = message;
            outcome->order << QStringLiteral("failure");
        },
        context);
    return outcome;
}

// Processes events in 5 ms steps until done holds or the deadline passes, then asks done once
// more, so a condition met in the last step still counts.
bool spinUntil(const std::function<bool()> &done, int timeoutMs = 10000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(5);
    return done();
}

// Runs pending deleteLater calls now; without it a QPointer to a request that scheduled its own
// deletion would still be set.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Each test: its own data folder and clock, a fresh fake service as the base address,
// reachability undetermined whatever the machine says.
struct Fixture
{
    TestEnvironment env;
    FakeService service;
    bool started = false;

    // Points the base address at the fake service through the settings override, so requests made
    // in this test reach it without a full address.
    Fixture()
    {
        started = service.start();
        Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), service.baseUrl());
        Network::setReachabilityStatus(Network::Undetermined);
    }
    // Cancels what is still running and flushes deletions in the destructor body, which runs
    // before the service member is destroyed, so no request outlives the server it talks to.
    ~Fixture()
    {
        KXRequestManager::sharedInstance()->cancelAllRequests();
        flushDeletes();
        Network::clearReachabilityOverride();
    }
};

// Builds the file path of a cache entry as the cache base folder plus the hex MD5 of the key's
// UTF-8 bytes; tests use it to check for an entry's file or to overwrite it.
QString cachePathFor(const QString &key)
{
    return KXRequestDataCache::sharedInstance()->getCacheBasePath() + QLatin1Char('/') +
           QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Md5).toHex());
}

} // namespace

class RequestTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A null message column marks rows expected to succeed; every other row names the message the
    // failure block must receive.
    void judging_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message"); // null: success

        const QByteArray json = "application/json";
        QTest::newRow("success without info") << 200 << json << QByteArray(R"({"result":"success"})") << QString();
        // A text/html content type is accepted as long as the body is a JSON object.
        QTest::newRow("success with text/html") << 200 << QByteArray("text/html; charset=UTF-8")
                                                << QByteArray(R"({"result":"success","info":"ok"})") << QString();
        QTest::newRow("fail with info") << 200 << json << QByteArray(R"({"result":"fail","info":"余额不足"})")
                                        << QStringLiteral("余额不足");
        // An empty info falls back to the fixed message, just as a missing info or a non-text info
        // does.
        QTest::newRow("fail with empty info") << 200 << json << QByteArray(R"({"result":"fail","info":""})")
                                              << QStringLiteral("数据错误");
        QTest::newRow("fail without info") << 200 << json << QByteArray(R"({"result":"error"})")
                                           << QStringLiteral("数据错误");
        // A 300-character info is cut to 79 characters plus U+2026, 80 characters in all.
        QTest::newRow("long info is cut") << 200 << json
                                          << (QByteArray("{\"result\":\"fail\",\"info\":\"") + QByteArray(300, 'a') + "\"}")
                                          << QString(79, QLatin1Char('a')) + QChar(0x2026);
        QTest::newRow("info not a text") << 200 << json << QByteArray(R"({"result":"fail","info":7})")
                                         << QStringLiteral("数据错误");
        // Without a result key the reply fails, and its info is still the message.
        QTest::newRow("no result") << 200 << json << QByteArray(R"({"info":"请重新登录"})")
                                   << QStringLiteral("请重新登录");
        // result is compared case-sensitively, so SUCCESS fails with its info as the message.
        QTest::newRow("result in capitals") << 200 << json << QByteArray(R"({"result":"SUCCESS","info":"x"})")
                                            << QStringLiteral("x");
        // A JSON list or an empty body gives 数据错误, while text that does not parse, or parses to a
        // bare JSON string, gives 网络错误.
        QTest::newRow("JSON list") << 200 << json << QByteArray(R"([{"result":"success"}])")
                                   << QStringLiteral("数据错误");
        QTest::newRow("empty body") << 200 << json << QByteArray() << QStringLiteral("数据错误");
        QTest::newRow("not JSON") << 200 << json << QByteArray("<html>oops</html>") << QStringLiteral("网络错误");
        QTest::newRow("JSON text alone") << 200 << json << QByteArray(R"("success")") << QStringLiteral("网络错误");
        // Any status other than 200 gives 网络错误, even when the body would have counted as success,
        // so the body's info is not shown.
        QTest::newRow("HTTP 500 with JSON") << 500 << json << QByteArray(R"({"result":"fail","info":"服务器忙"})")
                                            << QStringLiteral("网络错误");
        QTest::newRow("HTTP 404") << 404 << json << QByteArray(R"({"result":"success"})") << QStringLiteral("网络错误");
        // image/png is refused although the body is a success object.
        QTest::newRow("unacceptable content type") << 200 << QByteArray("image/png")
                                                   << QByteArray(R"({"result":"success"})")
                                                   << QStringLiteral("网络错误");
    }
    void judging()
    {
        Fixture f;
        QVERIFY(f.started);
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        // The last ScriptedReply field is the reply delay, zero here.
        f.service.setReply(QStringLiteral("tEcho.thtml"), ScriptedReply{status, body, contentType, 0});

        // A QPointer, so the test can see the request delete itself after delivering.
        QPointer<KXBaseRequest> request = new EchoAPI(QStringLiteral("tEcho.thtml"));
        auto outcome = startWatched(request);
        QCOMPARE(outcome->calls(), 0); // never before the start call returns
        QVERIFY(spinUntil([&] { return outcome->calls() > 0; }));
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCoreApplication::processEvents(); // and what that answer left for the next turn
        QCOMPARE(outcome->calls(), 1);
        if (message.isNull()) {
            QCOMPARE(outcome->successes, 1);
            QCOMPARE(outcome->reply, QJsonDocument::fromJson(body).object());
        } else {
            QCOMPARE(outcome->failures, 1);
            QCOMPARE(outcome->message, message);
        }
        QCOMPARE(f.service.requestCount(QStringLiteral("tEcho.thtml")), 1); // nothing retried
        // The manager's record of running requests must be empty once the outcome was delivered.
        QVERIFY(KXRequestManager::sharedInstance()->requestsRecordDictionary().isEmpty());
        flushDeletes();
        QVERIFY(!request); // delivered, then gone
    }

    // A judged failure stores its message as the error's domain with code -1005, and the parsed
    // reply stays readable from the failure block.
    void failureKeepsTheErrorAndNoReply()
    {
        Fixture f;
        f.service.setJsonReply(QStringLiteral("tEcho.thtml"), R"({"result":"fail","info":"x"})");
        auto *request = new EchoAPI(QStringLiteral("tEcho.thtml"));
        std::optional<KXRequestError> error;
        QVariant reply;
        // No success block is given; only the failure block is expected to run.
        request->startRequestWithCompletionBlockWithSuccess(nullptr, [&](KXBaseRequest *r, const QString &) {
            error = r->error();
            reply = r->responseObject();
        });
        QVERIFY(spinUntil([&] { return error.has_value(); }));
        QCOMPARE(error->domain, QStringLiteral("x"));
        QCOMPARE(error->code, qint64(-1005));
        QVERIFY(reply.isValid()); // a judged reply stays readable
    }

    void connectionRefused()
    {
        Fixture f;
        // Listens on a free local port and closes it again, so a connection to that port is
        // refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), QStringLiteral("http://127.0.0.1:%1/").arg(port));
        auto *request = new EchoAPI(QStringLiteral("tEcho.thtml"));
        QString message;
        // Preset to a value so the check below shows responseObject ended up invalid rather than
        // merely never written.
        QVariant reply = QStringLiteral("unset");
        request->startRequestWithCompletionBlockWithSuccess(nullptr, [&](KXBaseRequest *r, const QString &m) {
            message = m;
            reply = r->responseObject();
        });
        QVERIFY(spinUntil([&] { return !message.isNull(); }));
        QCOMPARE(message, QStringLiteral("网络错误"));
        QVERIFY(!reply.isValid());
    }

    void timeOut()
    {
        Fixture f;
        // A 30000 ms delay, far beyond the time-out set below.
        f.service.setReply(QStringLiteral("tSlow.thtml"),
                           ScriptedReply{200, R"({"result":"success"})", "application/json", 30000});
        auto *request = new EchoAPI(QStringLiteral("tSlow.thtml"));
        // The default time-out is 20 seconds; 0.3 s makes the request fail quickly.
        QCOMPARE(request->requestTimeoutInterval(), 20.0);
        request->setRequestTimeoutInterval(0.3);
        auto outcome = startWatched(request);
        QVERIFY(spinUntil([&] { return outcome->calls() > 0; }));
        QCOMPARE(outcome->failures, 1);
        QCOMPARE(outcome->message, QStringLiteral("网络错误"));
    }

    // With the status forced to NotReachable the request fails without any transfer, yet the
    // failure still arrives on a later event-loop turn, never inside the start call.
    void notReachableFailsWithoutATransfer()
    {
        Fixture f;
        f.service.setJsonReply(QStringLiteral("tEcho.thtml"), R"({"result":"success"})");
        Network::setReachabilityStatus(Network::NotReachable);
        // Seen through the manager, the forced NotReachable status reads as 1.
        QCOMPARE(KXRequestManager::sharedInstance()->reachabilityStatus(), qint64(1));
        QPointer<KXBaseRequest> request = new EchoAPI(QStringLiteral("tEcho.thtml"));
        auto outcome = startWatched(request);
        QCOMPARE(outcome->calls(), 0);
        QVERIFY(spinUntil([&] { return outcome->calls() > 0; }));
        QCOMPARE(outcome->failures, 1);
        QCOMPARE(outcome->message, QStringLiteral("网络错误"));
        QCOMPARE(f.service.requestCount(), 0);

        // Undetermined (no report yet) holds nothing back.
        Network::setReachabilityStatus(Network::Undetermined);
        auto second = startWatched(new EchoAPI(QStringLiteral("tEcho.thtml")));
        QVERIFY(spinUntil([&] { return second->calls() > 0; }));
        QCOMPARE(second->successes, 1);
    }

    // A monitor that already knows the network is down does not hold back the first request: the
    // manager still reads 0 until the first report arrives, and once it has, the next request
    // fails without a transfer.
    void firstRequestGoesOutBeforeTheMonitorsFirstReport()
    {
        Fixture f;
        f.service.setJsonReply(QStringLiteral("tEcho.thtml"), R"({"result":"success"})");
        // Drops the forced status, so the monitor's report is what counts.
        Network::clearReachabilityOverride();
        // A monitor that already knows the network is down, started as the sender is made.
        Network::setSystemSource([] { return Network::NotReachable; });
        Network::startMonitoring();
        QCOMPARE(KXRequestManager::sharedInstance()->reachabilityStatus(), qint64(0));
        auto first = startWatched(new EchoAPI(QStringLiteral("tEcho.thtml")));
        QVERIFY(spinUntil([&] { return first->calls() > 0; }));
        QCOMPARE(f.service.requestCount(), 1); // it went out

        QCOMPARE(KXRequestManager::sharedInstance()->reachabilityStatus(), qint64(1)); // reported meanwhile
        auto second = startWatched(new EchoAPI(QStringLiteral("tEcho.thtml")));
        QVERIFY(spinUntil([&] { return second->calls() > 0; }));
        QCOMPARE(second->message, QStringLiteral("网络错误"));
        QCOMPARE(f.service.requestCount(), 1);

        // Clears the scripted source and restarts monitoring, so the down state set here does not
        // carry into later tests.
        Network::setSystemSource({});
        Network::startMonitoring();
    }

    void redirectToAnotherOriginIsRefused_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("302") << 302;
        QTest::newRow("307") << 307;
    }
    // The redirect points at a second fake service on its own port, so a different origin; the
    // request must fail instead of resending its form there.
    void redirectToAnotherOriginIsRefused()
    {
        Fixture f;
        QFETCH(int, status);
        FakeService other;
        QVERIFY(other.start());
        other.setJsonReply(QStringLiteral("tEcho.thtml"), R"({"result":"success","token":"theirs"})");
        f.service.setReply(QStringLiteral("tEcho.thtml"),
                           ScriptedReply::redirect(status, other.baseUrl() + QStringLiteral("tEcho.thtml")));

        // A form value is set so a followed redirect would carry it to the other service.
        auto *request = new EchoAPI(QStringLiteral("tEcho.thtml"), QStringLiteral("ciphertext"));
        RecordingDelegate delegate;
        request->setDelegate(&delegate);
        auto outcome = startWatched(request);
        QVERIFY(spinUntil([&] { return outcome->calls() > 0; }));
        QCOMPARE(outcome->failures, 1);
        QCOMPARE(outcome->message, QStringLiteral("网络错误"));
        // The delegate hears the same message as the failure block.
        QCOMPARE(delegate.calls, QStringList({"网络错误"}));
        // Waits for transfers to end before counting, so a late request to the other service would
        // still be seen.
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(other.requestCount(), 0); // the form never reached it
        QCOMPARE(f.service.requestCount(), 1);
    }

    // A 307 on the same origin is followed: the new path is requested with POST and the same form,
    // and its reply is the one delivered.
    void redirectOnTheSameOriginIsFollowed()
    {
        Fixture f;
        f.service.setReply(QStringLiteral("tOld.thtml"),
                           ScriptedReply::redirect(307, f.service.baseUrl() + QStringLiteral("tNew.thtml")));
        f.service.setJsonReply(QStringLiteral("tNew.thtml"), R"({"result":"success","n":7})");
        auto outcome = startWatched(new EchoAPI(QStringLiteral("tOld.thtml"), QStringLiteral("x")));
        QVERIFY(spinUntil([&] { return outcome->calls() > 0; }));
        QCOMPARE(outcome->successes, 1);
        QCOMPARE(outcome->reply.value(QStringLiteral("n")).toInt(), 7);
        const RecordedRequest moved = f.service.requestsTo(QStringLiteral("tNew.thtml")).value(0);
        QCOMPARE(moved.method, QByteArray("POST"));
        QCOMPARE(moved.field(QStringLiteral("p1")), QStringLiteral("x"));
    }

    // One row sends a body of about 6 MiB as a whole; the other streams up to 512 MiB, so only a
    // limit that stops reading ends it.
    void replyOverTheCapFails_data()
    {
        QTest::addColumn<bool>("announced");
        QTest::newRow("announced length") << true;
        QTest::newRow("endless body") << false;
    }
    void replyOverTheCapFails()
    {
        Fixture f;
        QFETCH(bool, announced);
        // 512 MiB, far past the cap, so a small count of bytes sent shows reading stopped early.
        constexpr qint64 kEndless = qint64(512) * 1024 * 1024;
        ScriptedReply huge;
        huge.body = "{\"result\":\"success\",\"info\":\"";
        if (announced)
            huge.body += QByteArray(6 * 1024 * 1024, 'x') + "\"}";
        else
            huge.streamBytes = kEndless;
        f.service.setReply(QStringLiteral("tHuge.thtml"), huge);
        auto *request = new EchoAPI(QStringLiteral("tHuge.thtml"));
        auto outcome = startWatched(request);
        QVERIFY(spinUntil([&] { return outcome->calls() > 0; }, 20000));
        QCOMPARE(outcome->failures, 1);
        QCOMPARE(outcome->message, QStringLiteral("网络错误"));
        // For the streamed body, fewer than 64 MiB may have gone out. replyJustUnderTheCapIsRead
        // reads a 3 MiB body while 6 MiB fails here, so the cap lies between the two.
        if (!announced)
            QVERIFY2(f.service.bodyBytesWritten() < 64 * 1024 * 1024,
                     qPrintable(QString::number(f.service.bodyBytesWritten())));
    }

    // A body of unknown length, from a service on a thread of its own, while the main thread is
    // busy for a while: Qt's network thread must not read on into memory meanwhile. What the
    // service got out is then the read-ahead and what the two sockets hold, a few MiB; reading
    // on would have taken the service's whole pace for that time.
    void unannouncedReplyIsNotReadAheadWhileTheClientIsBusy()
    {
        TestEnvironment env;
        // The service gets a thread of its own so it keeps writing while this thread sleeps below.
        QThread thread;
        QObject inThread;
        inThread.moveToThread(&thread);
        thread.start();
        std::unique_ptr<FakeService> service;
        QString baseUrl;
        // Runs work on the service thread and blocks until it is done, so every use of the
        // service, its construction and destruction included, happens on that thread.
        const auto onService = [&](const std::function<void()> &work) {
            QMetaObject::invokeMethod(&inThread, work, Qt::BlockingQueuedConnection);
        };
        onService([&] {
            service = std::make_unique<FakeService>();
            // On failure baseUrl stays empty, which is checked once the blocking call has
            // returned.
            if (!service->start())
                return;
            baseUrl = service->baseUrl();
            ScriptedReply endless;
            endless.body = "{\"result\":\"success\",\"info\":\"";
            // A 4 GiB body, far more than any cap, so the reply never ends on its own.
            endless.streamBytes = qint64(4) * 1024 * 1024 * 1024;
            service->setReply(QStringLiteral("tHuge.thtml"), endless);
        });
        // Reads the byte count on the service thread; it gives 0 once the service is gone.
        const auto written = [&] {
            qint64 bytes = 0;
            onService([&] { bytes = service ? service->bodyBytesWritten() : 0; });
            return bytes;
        };
        // Destroys the service on its own thread before stopping and joining that thread; it runs
        // on every path, the early failure included.
        const auto stopService = [&] {
            onService([&] { service.reset(); });
            thread.quit();
            thread.wait();
        };
        if (baseUrl.isEmpty()) {
            stopService();
            QFAIL("the fake service did not start");
        }
        Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), baseUrl);
        auto outcome = startWatched(new EchoAPI(QStringLiteral("tHuge.thtml")));
        // Waits until the body has started flowing, so the busy period below falls in the middle
        // of the transfer.
        const bool streaming = spinUntil([&] { return written() > 0; }, 20000);
        QThread::msleep(1500); // the main thread busy: nothing of the reply is taken meanwhile
        const qint64 sentWhileBusy = written();
        const bool ended = spinUntil([&] { return outcome->calls() > 0; }, 20000);
        // Cancels and stops the service before any check, since a failed QVERIFY returns at once
        // and would skip this clean-up.
        KXRequestManager::sharedInstance()->cancelAllRequests();
        stopService();
        QVERIFY(streaming);
        QVERIFY(ended);
        QCOMPARE(outcome->failures, 1);
        QCOMPARE(outcome->message, QStringLiteral("网络错误"));
        // At most 32 MiB may have gone out during the 1.5 s sleep.
        QVERIFY2(sentWhileBusy < 32 * 1024 * 1024, qPrintable(QString::number(sentWhileBusy)));
    }

    // A 3 MiB info text inside its wrapper is read in full and delivered as a success.
    void replyJustUnderTheCapIsRead()
    {
        Fixture f;
        ScriptedReply big;
        big.body = "{\"result\":\"success\",\"info\":\"" + QByteArray(3 * 1024 * 1024, 'x') + "\"}";
        f.service.setReply(QStringLiteral("tBig.thtml"), big);
        auto outcome = startWatched(new EchoAPI(QStringLiteral("tBig.thtml")));
        QVERIFY(spinUntil([&] { return outcome->calls() > 0; }, 20000));
        QCOMPARE(outcome->successes, 1);
        QCOMPARE(outcome->reply.value(QStringLiteral("info")).toString().size(), 3 * 1024 * 1024);
    }

    void drippingReplyFailsAtTheDeadline()
    {
        Fixture f;
        ScriptedReply drip;
        drip.body = R"({"result":"success","info":"slowly"})";
        drip.dripIntervalMs = 50; // about two seconds in all, never a pause as long as the time-out
        f.service.setReply(QStringLiteral("tDrip.thtml"), drip);
        auto *request = new EchoAPI(QStringLiteral("tDrip.thtml"));
        // A 0.6 s deadline for the whole call; the drip never pauses that long, so only a limit on
        // the total time can end it.
        request->setRequestTimeoutInterval(0.6);
        auto outcome = startWatched(request);
        qint64 dripped = 0; // body bytes sent when the request failed
        QVERIFY(spinUntil([&] {
            // Sampled on every spin step, so the last value is close to what had been sent when
            // the failure arrived.
            dripped = f.service.bodyBytesWritten();
            return outcome->calls() > 0;
        }));
        QCOMPARE(outcome->failures, 1);
        QCOMPARE(outcome->message, QStringLiteral("网络错误"));
        // At the deadline, most of the body still to come. Counted in bytes, not milliseconds:
        // the drip runs on this thread's timers, so a busy machine slows it as much as the deadline.
        QVERIFY2(dripped < drip.body.size() / 2, qPrintable(QStringLiteral("%1 of %2 bytes").arg(dripped).arg(drip.body.size())));
    }

    // Expected fields are in the order the service received them: the request's own parameters
    // first, then the built-ins. A built-in key the request already set, such as token, keeps its
    // first position but takes the built-in value, and without a session token the request's own
    // value is sent.
    void builtinParametersGoOverOwn_data()
    {
        QTest::addColumn<bool>("withProvider");
        QTest::addColumn<QStringList>("builtin"); // key, value, key, value...
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no provider") << false << QStringList()
                                     << QStringList({"interfaceVersion", "20160304", "p1", "a", "token", "own"});
        QTest::newRow("empty built-ins") << true << QStringList()
                                         << QStringList({"interfaceVersion", "20160304", "p1", "a", "token", "own"});
        QTest::newRow("session values replace own")
            << true << QStringList({"skey", "K", "phoneType", "iPhone", "token", "T", "memberId", "9"})
            << QStringList({"interfaceVersion", "20160304", "p1", "a", "token", "T", "skey", "K", "phoneType",
                            "iPhone", "memberId", "9"});
        QTest::newRow("own value kept without session token")
            << true << QStringList({"skey", "K", "phoneType", "iPhone"})
            << QStringList({"interfaceVersion", "20160304", "p1", "a", "token", "own", "skey", "K", "phoneType",
                            "iPhone"});
    }
    void builtinParametersGoOverOwn()
    {
        Fixture f;
        QFETCH(bool, withProvider);
        QFETCH(QStringList, builtin);
        QFETCH(QStringList, expected);
        // An optional, so the provider, which registers itself, exists only in rows that ask for
        // it and unregisters when the test ends.
        std::optional<TestProvider> provider;
        if (withProvider) {
            provider.emplace();
            // Reads the list two entries at a time, key then value; a trailing unpaired key would
            // be ignored.
            for (int i = 0; i + 1 < builtin.size(); i += 2)
                provider->params.setObjectOrNull(builtin[i + 1], builtin[i]);
        }
        f.service.setJsonReply(QStringLiteral("tEcho.thtml"), R"({"result":"success"})");
        auto *request = new EchoAPI(QStringLiteral("tEcho.thtml"), QStringLiteral("a"));
        // The request's own token, which a built-in token must replace.
        request->m_extra.setObjectOrNull(QStringLiteral("own"), QStringLiteral("token"));
        auto outcome = startWatched(request);
        QVERIFY(spinUntil([&] { return outcome->calls() > 0; }));
        QCOMPARE(outcome->successes, 1);
        QStringList sent;
        // fields keeps the order and any repeats of the form as received.
        for (const auto &[key, value] : f.service.requests().value(0).fields)
            sent << key << value;
        QCOMPARE(sent, expected);
    }

    void nilIsNotSentEmptyIs()
    {
        Fixture f;
        f.service.setJsonReply(QStringLiteral("tEcho.thtml"), R"({"result":"success"})");
        // p1 is a null text and p2 an empty one.
        auto outcome = startWatched(new EchoAPI(QStringLiteral("tEcho.thtml"), QString(), QStringLiteral("")));
        QVERIFY(spinUntil([&] { return outcome->calls() > 0; }));
        const RecordedRequest sent = f.service.requests().value(0);
        QVERIFY(!sent.hasField(QStringLiteral("p1")));
        QVERIFY(sent.hasField(QStringLiteral("p2")));
        QCOMPARE(sent.field(QStringLiteral("p2")), QStringLiteral(""));
        QCOMPARE(sent.field(QStringLiteral("interfaceVersion")), QStringLiteral("20160304"));
    }

    void formEncodingAsTheServiceReceivesIt()
    {
        Fixture f;
        f.service.setJsonReply(QStringLiteral("tEcho.thtml"), R"({"result":"success"})");
        // Values holding characters that form encoding must escape, +, &, = and %, plus non-ASCII
        // text and a space.
        auto *request = new EchoAPI(QStringLiteral("tEcho.thtml"), QStringLiteral("a+b&c=d%"),
                                    QStringLiteral("中文 名字"));
        // A text list and a key that itself needs escaping.
        request->m_extra.setObjectOrNull(QStringList({"1", "2+3"}), QStringLiteral("ids"));
        request->m_extra.setObjectOrNull(QStringLiteral("v"), QStringLiteral("k&=+"));
        auto outcome = startWatched(request);
        QVERIFY(spinUntil([&] { return outcome->calls() > 0; }));
        const RecordedRequest sent = f.service.requests().value(0);
        QCOMPARE(sent.method, QByteArray("POST"));
        QCOMPARE(sent.path, QStringLiteral("tEcho.thtml"));
        QCOMPARE(sent.field(QStringLiteral("p1")), QStringLiteral("a+b&c=d%"));
        QCOMPARE(sent.field(QStringLiteral("p2")), QStringLiteral("中文 名字"));
        QCOMPARE(sent.values(QStringLiteral("ids")), QStringList({"1", "2+3"}));
        QCOMPARE(sent.field(QStringLiteral("k&=+")), QStringLiteral("v"));
        // + goes out as %2B, so the server cannot read it back as a space.
        QVERIFY(sent.body.contains("p1=a%2Bb%26c%3Dd%25"));
        // A list goes out as the same key repeated, not with a [] suffix on the key.
        QVERIFY(sent.body.contains("ids=1&ids=2%2B3"));
        QVERIFY(!sent.body.contains("ids%5B%5D"));
        // Header names are read in lower case from the recorded request.
        QCOMPARE(sent.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded; charset=utf-8"));
    }

    void headersAndAddresses()
    {
        Fixture f;
        f.service.setJsonReply(QStringLiteral("tEcho.thtml"), R"({"result":"success"})");
        f.service.setJsonReply(QStringLiteral("other/tEcho.thtml"), R"({"result":"success"})");

        auto *withHeader = new EchoAPI(QStringLiteral("tEcho.thtml"));
        withHeader->m_headers.insert(QStringLiteral("X-Extra"), QStringLiteral("1"));
        // A null header value is left out and a warning is logged; ignoreMessage expects that
        // exact text, so the test fails if the warning changes.
        withHeader->m_headers.insert(QStringLiteral("X-Nil"), QString());
        QTest::ignoreMessage(QtWarningMsg, "Error, class of key/value in headerFieldValueDictionary should be NSString.");
        auto first = startWatched(withHeader);
        QVERIFY(spinUntil([&] { return first->calls() > 0; }));
        QCOMPARE(f.service.requests().value(0).headers.value("x-extra"), QByteArray("1"));
        QVERIFY(!f.service.requests().value(0).headers.contains("x-nil"));

        // A whole address is used as it is; the request's own base replaces the configured one.
        auto second = startWatched(new EchoAPI(f.service.baseUrl() + QStringLiteral("other/tEcho.thtml")));
        auto *ownBase = new EchoAPI(QStringLiteral("tEcho.thtml"));
        ownBase->m_base = f.service.baseUrl() + QStringLiteral("other/");
        auto third = startWatched(ownBase);
        QVERIFY(spinUntil([&] { return second->calls() > 0 && third->calls() > 0; }));
        // Both the whole address and the request's own base reach other/tEcho.thtml.
        QCOMPARE(f.service.requestCount(QStringLiteral("other/tEcho.thtml")), 2);

        // GET puts the form into the query.
        auto *get = new EchoAPI(QStringLiteral("tEcho.thtml"), QStringLiteral("a+b"));
        get->m_method = KXBaseRequest::GET;
        auto fourth = startWatched(get);
        QVERIFY(spinUntil([&] { return fourth->calls() > 0; }));
        const RecordedRequest sent = f.service.requests().constLast();
        QCOMPARE(sent.method, QByteArray("GET"));
        QCOMPARE(sent.field(QStringLiteral("p1")), QStringLiteral("a+b"));
        // GET sends its form in the query, with no body.
        QVERIFY(sent.body.isEmpty());

        // A whole address with its own query keeps it; the form follows it.
        auto *getWithQuery = new EchoAPI(f.service.baseUrl() + QStringLiteral("tEcho.thtml?page=2&q=%E4%B8%AD"),
                                         QStringLiteral("x"));
        getWithQuery->m_method = KXBaseRequest::GET;
        auto fifth = startWatched(getWithQuery);
        QVERIFY(spinUntil([&] { return fifth->calls() > 0; }));
        QCOMPARE(fifth->successes, 1);
        const RecordedRequest withQuery = f.service.requests().constLast();
        QCOMPARE(withQuery.field(QStringLiteral("page")), QStringLiteral("2"));
        QCOMPARE(withQuery.field(QStringLiteral("q")), QStringLiteral("中"));
        QCOMPARE(withQuery.field(QStringLiteral("p1")), QStringLiteral("x"));
        // The request's own parameters follow the address's query, with interfaceVersion among
        // them.
        QCOMPARE(withQuery.field(QStringLiteral("interfaceVersion")), QStringLiteral("20160304"));
    }

    // The success block runs before the delegate, the block is still set while it runs, and it is
    // cleared afterwards.
    void deliveryOrderAndBlocksCleared()
    {
        Fixture f;
        f.service.setJsonReply(QStringLiteral("tEcho.thtml"), R"({"result":"success"})");
        RecordingDelegate delegate;
        auto *request = new EchoAPI(QStringLiteral("tEcho.thtml"));
        request->setDelegate(&delegate);
        QPointer<KXBaseRequest> watch = request;
        bool blocksClearedAfter = false;
        auto outcome = std::make_shared<Outcome>();
        request->startRequestWithCompletionBlockWithSuccess(
            [&, outcome](KXBaseRequest *r, const QJsonObject &) {
                ++outcome->successes;
                QVERIFY(delegate.calls.isEmpty()); // blocks first, then the delegate
                QVERIFY(r->successCompletionBlock());
                // Queued, so the check runs on a later turn, after the delegate has been told and
                // the blocks have been cleared.
                QMetaObject::invokeMethod(
                    &delegate, [&] { blocksClearedAfter = !watch || !watch->successCompletionBlock(); },
                    Qt::QueuedConnection);
            },
            nullptr);
        QVERIFY(spinUntil([&] { return outcome->successes > 0 && !delegate.calls.isEmpty(); }));
        QCOMPARE(delegate.calls, QStringList({"nil"}));
        QVERIFY(spinUntil([&] { return blocksClearedAfter; }));
        flushDeletes();
        QVERIFY(!watch);
    }

    void delegateHearsTheMessage()
    {
        Fixture f;
        f.service.setJsonReply(QStringLiteral("tEcho.thtml"), R"({"result":"fail","info":"停用"})");
        auto delegate = std::make_unique<RecordingDelegate>();
        auto *request = new EchoAPI(QStringLiteral("tEcho.thtml"));
        request->setDelegate(delegate.get());
        request->start(); // without blocks: the call is still made
        QVERIFY(spinUntil([&] { return !delegate->calls.isEmpty(); }));
        QCOMPARE(delegate->calls, QStringList({"停用"}));

        // A delegate that is gone is skipped.
        auto *second = new EchoAPI(QStringLiteral("tEcho.thtml"));
        second->setDelegate(delegate.get());
        auto outcome = startWatched(second);
        // Destroyed after the start but before the reply arrives.
        delegate.reset();
        QVERIFY(spinUntil([&] { return outcome->calls() > 0; }));
        QCOMPARE(outcome->message, QStringLiteral("停用"));
    }

    void cancelledRequestCallsNothing()
    {
        Fixture f;
        // A 300 ms delay keeps the three requests in flight while they are cancelled.
        f.service.setReply(QStringLiteral("tSlow.thtml"),
                           ScriptedReply{200, R"({"result":"success"})", "application/json", 300});
        QPointer<KXBaseRequest> one = new EchoAPI(QStringLiteral("tSlow.thtml"));
        QPointer<KXBaseRequest> two = new EchoAPI(QStringLiteral("tSlow.thtml"));
        QPointer<KXBaseRequest> three = new EchoAPI(QStringLiteral("tSlow.thtml"));
        auto a = startWatched(one);
        auto b = startWatched(two);
        auto c = startWatched(three);
        // The manager records each started request until it ends.
        QCOMPARE(KXRequestManager::sharedInstance()->requestsRecordDictionary().size(), 3);
        // Waits until the server has seen at least one request, so cancelling meets a transfer in
        // flight.
        QVERIFY(f.service.waitForRequests(1));
        one->stop();
        // stop removes just this request's record.
        QCOMPARE(KXRequestManager::sharedInstance()->requestsRecordDictionary().size(), 2);
        KXRequestManager::sharedInstance()->cancelAllRequests();
        QVERIFY(KXRequestManager::sharedInstance()->requestsRecordDictionary().isEmpty());
        QVERIFY(f.service.waitForDelayedReplies()); // past the replies' delay
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(a->calls() + b->calls() + c->calls(), 0);
        flushDeletes();
        // Cancelled requests still delete themselves.
        QVERIFY(!one && !two && !three);

        // Stopping a request that waits for its refused start calls nothing either.
        Network::setReachabilityStatus(Network::NotReachable);
        QPointer<KXBaseRequest> refused = new EchoAPI(QStringLiteral("tSlow.thtml"));
        auto d = startWatched(refused);
        // Stopped in the same turn as the start, before the refusal is delivered.
        refused->stop();
        QCoreApplication::processEvents(); // the turn that would have delivered the refusal
        QCOMPARE(d->calls(), 0);
    }

    void destroyedContextDropsTheBlocks()
    {
        Fixture f;
        f.service.setReply(QStringLiteral("tSlow.thtml"),
                           ScriptedReply{200, R"({"result":"success"})", "application/json", 100});
        auto context = std::make_unique<QObject>();
        QPointer<KXBaseRequest> request = new EchoAPI(QStringLiteral("tSlow.thtml"));
        auto outcome = startWatched(request, context.get());
        context.reset(); // the screen went away; the call still finishes
        // Flushes deletions on each step, since the request deletes itself on a later turn.
        QVERIFY(spinUntil([&] { flushDeletes(); return !request; }));
        QCOMPARE(outcome->calls(), 0);
        // The request still went out once.
        QCOMPARE(f.service.requestCount(), 1);
    }

    void destroyingARequestInFlightIsSafe()
    {
        Fixture f;
        f.service.setReply(QStringLiteral("tSlow.thtml"),
                           ScriptedReply{200, R"({"result":"success"})", "application/json", 100});
        auto *request = new EchoAPI(QStringLiteral("tSlow.thtml"));
        auto outcome = startWatched(request);
        QVERIFY(f.service.waitForRequests(1));
        // Deleting the request directly, not through stop, also removes the manager's record.
        delete request;
        QVERIFY(KXRequestManager::sharedInstance()->requestsRecordDictionary().isEmpty());
        QVERIFY(f.service.waitForDelayedReplies());
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(outcome->calls(), 0);
    }

    void startingWhileInFlightSendsOnce()
    {
        Fixture f;
        f.service.setJsonReply(QStringLiteral("tEcho.thtml"), R"({"result":"success"})");
        auto *request = new EchoAPI(QStringLiteral("tEcho.thtml"));
        auto outcome = startWatched(request);
        // The second start only logs a warning; ignoreMessage fails the test if the warning is not
        // logged.
        QTest::ignoreMessage(QtWarningMsg, "a request in flight is not started again \"tEcho.thtml\"");
        request->start();
        QVERIFY(spinUntil([&] { return outcome->calls() > 0; }));
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(outcome->calls(), 1);
        QCOMPARE(f.service.requestCount(), 1);
    }

    void ownedRequestStartsAgain()
    {
        Fixture f;
        // enqueueReply serves the first call, and the reply set by setJsonReply answers every
        // later one.
        f.service.enqueueReply(QStringLiteral("tEcho.thtml"),
                               ScriptedReply{200, R"({"result":"success","n":1})", "application/json", 0});
        f.service.setJsonReply(QStringLiteral("tEcho.thtml"), R"({"result":"fail","info":"第二次"})");
        QObject owner;
        QPointer<EchoAPI> request = new EchoAPI(QStringLiteral("tEcho.thtml"), QStringLiteral("a"));
        request->setParent(&owner);

        auto first = startWatched(request);
        QVERIFY(spinUntil([&] { return first->calls() > 0; }));
        QCOMPARE(first->successes, 1);
        flushDeletes();
        QVERIFY(request); // its owner keeps it
        // After delivery the state is TaskCompleted and the blocks are cleared.
        QCOMPARE(request->requestSessionTaskState(), KXBaseRequest::TaskCompleted);
        QVERIFY(!request->successCompletionBlock());

        // Started again: the call goes out anew and the new blocks hear its outcome.
        auto second = startWatched(request);
        // Running right after the start call.
        QCOMPARE(request->requestSessionTaskState(), KXBaseRequest::TaskRunning);
        QVERIFY(spinUntil([&] { return second->calls() > 0; }));
        QCOMPARE(second->failures, 1);
        QCOMPARE(second->message, QStringLiteral("第二次"));
        QCOMPARE(request->error()->domain, QStringLiteral("第二次"));
        // The first run's blocks were cleared, so they do not hear the second outcome.
        QCOMPARE(first->calls(), 1);
        QCOMPARE(f.service.requestCount(QStringLiteral("tEcho.thtml")), 2);
        // Parameters are built again for the new call.
        QCOMPARE(f.service.requests().value(1).field(QStringLiteral("p1")), QStringLiteral("a"));

        // A restart from inside its own block goes out after the delivery, with its blocks.
        std::shared_ptr<Outcome> fourth;
        auto third = std::make_shared<Outcome>();
        // This restart happens from inside the failure block.
        request->startRequestWithCompletionBlockWithSuccess(nullptr, [&, third](KXBaseRequest *r, const QString &) {
            ++third->failures;
            fourth = startWatched(r);
        });
        QVERIFY(spinUntil([&] { return fourth && fourth->calls() > 0; }));
        QCOMPARE(third->failures, 1);
        QCOMPARE(fourth->failures, 1);
        // Calls 3 and 4 are the block's own run and the restart it made, both answered with the
        // set failure reply.
        QCOMPARE(f.service.requestCount(), 4);
        flushDeletes();
        QVERIFY(request);
    }

    // Without a parent, a restart from its own block keeps the request alive until the second run
    // delivers, and only then does it delete itself.
    void parentlessRequestRestartedFromItsBlockStaysUntilDone()
    {
        Fixture f;
        f.service.setJsonReply(QStringLiteral("tEcho.thtml"), R"({"result":"success"})");
        QPointer<KXBaseRequest> request = new EchoAPI(QStringLiteral("tEcho.thtml"));
        int firstCalls = 0;
        auto second = std::make_shared<Outcome>();
        request->startRequestWithCompletionBlockWithSuccess(
            [&, second](KXBaseRequest *r, const QJsonObject &) {
                ++firstCalls;
                r->startRequestWithCompletionBlockWithSuccess(
                    [second](KXBaseRequest *, const QJsonObject &) { ++second->successes; }, nullptr);
            },
            nullptr);
        QVERIFY(spinUntil([&] { return second->successes > 0; }));
        QCOMPARE(firstCalls, 1);
        QCOMPARE(f.service.requestCount(), 2);
        QVERIFY(spinUntil([&] { flushDeletes(); return !request; })); // gone once its last run delivered
    }

    // Ages around a 3600 s lifetime: an entry exactly as old as its lifetime still counts as
    // fresh.
    void cacheFreshness_data()
    {
        QTest::addColumn<qint64>("age");
        QTest::addColumn<bool>("fromCache");
        QTest::newRow("3599 s: fresh") << qint64(3599) << true;
        QTest::newRow("3600 s: fresh") << qint64(3600) << true;
        QTest::newRow("3601 s: stale") << qint64(3601) << false;
    }
    void cacheFreshness()
    {
        Fixture f;
        QFETCH(qint64, age);
        QFETCH(bool, fromCache);
        f.service.enqueueReply(QStringLiteral("tCountryList.thtml"),
                               ScriptedReply{200, R"({"result":"success","n":1})", "application/json", 0});
        f.service.setJsonReply(QStringLiteral("tCountryList.thtml"), R"({"result":"success","n":2})");

        auto first = startWatched(new CachedAPI(3600, QStringLiteral("a")));
        QVERIFY(spinUntil([&] { return first->calls() > 0; }));
        QCOMPARE(first->reply.value(QStringLiteral("n")).toInt(), 1);
        // The key holds the method and the path but not p1.
        const QString file = cachePathFor(QStringLiteral("method_1_host__url:tCountryList.thtml"));
        QVERIFY(QFile::exists(file));

        // Moves the environment's clock forward, and the cache judges the entry's age by it.
        f.env.advanceSeconds(age);
        // Another instance with other parameters shares the entry.
        auto second = startWatched(new CachedAPI(3600, QStringLiteral("b")));
        if (fromCache) {
            QCOMPARE(second->successes, 1); // before the start call returned
            QCOMPARE(second->reply.value(QStringLiteral("n")).toInt(), 1);
            QVERIFY(FakeService::waitForTransfersToEnd());
            QCOMPARE(f.service.requestCount(), 1);
            return;
        }
        // A stale entry sends the call to the network, so nothing arrives inside the start call.
        QCOMPARE(second->calls(), 0);
        QVERIFY(spinUntil([&] { return second->calls() > 0; }));
        QCOMPARE(second->reply.value(QStringLiteral("n")).toInt(), 2);
        QCOMPARE(f.service.requestCount(), 2);
        // The new reply replaced the stored one, with a new age.
        auto third = startWatched(new CachedAPI(3600));
        // Answered from cache inside the start call, now with n of 2.
        QCOMPARE(third->successes, 1);
        QCOMPARE(third->reply.value(QStringLiteral("n")).toInt(), 2);
    }

    // shouldIgnoreCache skips the read, yet the reply still replaces the entry, so the third
    // request reads n of 2 from cache with only two transfers in all.
    void ignoredCacheStillWrites()
    {
        Fixture f;
        f.service.enqueueReply(QStringLiteral("tCountryList.thtml"),
                               ScriptedReply{200, R"({"result":"success","n":1})", "application/json", 0});
        f.service.setJsonReply(QStringLiteral("tCountryList.thtml"), R"({"result":"success","n":2})");
        auto first = startWatched(new CachedAPI(3600));
        QVERIFY(spinUntil([&] { return first->calls() > 0; }));

        auto *ignoring = new CachedAPI(3600);
        ignoring->setShouldIgnoreCache(true);
        auto second = startWatched(ignoring);
        QCOMPARE(second->calls(), 0);
        QVERIFY(spinUntil([&] { return second->calls() > 0; }));
        QCOMPARE(second->reply.value(QStringLiteral("n")).toInt(), 2);

        auto third = startWatched(new CachedAPI(3600));
        QCOMPARE(third->reply.value(QStringLiteral("n")).toInt(), 2);
        QCOMPARE(f.service.requestCount(), 2);
    }

    void failedReplyIsNotCached()
    {
        Fixture f;
        f.service.setJsonReply(QStringLiteral("tCountryList.thtml"), R"({"result":"fail","info":"x"})");
        auto first = startWatched(new CachedAPI(3600));
        QVERIFY(spinUntil([&] { return first->calls() > 0; }));
        // A failure reply leaves no cache file behind.
        QVERIFY(!QFile::exists(cachePathFor(QStringLiteral("method_1_host__url:tCountryList.thtml"))));
    }

    void noCacheWithoutAPositiveLifetime_data()
    {
        QTest::addColumn<qint64>("lifetime");
        QTest::newRow("zero") << qint64(0);
        QTest::newRow("negative") << qint64(-1);
    }
    void noCacheWithoutAPositiveLifetime()
    {
        Fixture f;
        QFETCH(qint64, lifetime);
        f.service.setJsonReply(QStringLiteral("tCountryList.thtml"), R"({"result":"success"})");
        const QString file = cachePathFor(QStringLiteral("method_1_host__url:tCountryList.thtml"));

        auto first = startWatched(new CachedAPI(lifetime));
        QVERIFY(spinUntil([&] { return first->calls() > 0; }));
        QVERIFY(!QFile::exists(file)); // never written

        // A fresh entry written straight into the cache is still not read when the lifetime is not
        // positive.
        KXRequestDataCache::sharedInstance()->setObject(QJsonObject{{"result", "success"}},
                                                        QStringLiteral("method_1_host__url:tCountryList.thtml"));
        auto second = startWatched(new CachedAPI(lifetime));
        QCOMPARE(second->calls(), 0); // never read
        QVERIFY(spinUntil([&] { return second->calls() > 0; }));
        QCOMPARE(f.service.requestCount(), 2);
    }

    void unreadableCacheEntryGoesToTheNetwork()
    {
        Fixture f;
        f.service.setJsonReply(QStringLiteral("tCountryList.thtml"), R"({"result":"success","n":2})");
        const QString key = QStringLiteral("method_1_host__url:tCountryList.thtml");
        // Creates the entry through the cache, then overwrites its file with text that is not
        // JSON.
        KXRequestDataCache::sharedInstance()->setObject(QJsonObject{{"n", 1}}, key);
        QFile file(cachePathFor(key));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("{broken");
        file.close();
        // Sets the modification time from the environment clock, so age is not why the entry is
        // passed over.
        file.setFileTime(Clock::now(), QFileDevice::FileModificationTime);

        QTest::ignoreMessage(QtWarningMsg, "unreadable cache entry ignored");
        auto outcome = startWatched(new CachedAPI(3600));
        QCOMPARE(outcome->calls(), 0);
        QVERIFY(spinUntil([&] { return outcome->calls() > 0; }));
        QCOMPARE(outcome->reply.value(QStringLiteral("n")).toInt(), 2);
    }
};

REGISTER_TEST(RequestTest);
#include "RequestTest.moc"
