/*
 * These tests drive a FakeService over real HTTP through one QNetworkAccessManager and check both
 * sides of each exchange. On the client side they check status, body and content type; on the
 * service side they check the recorded request: method, path, raw body, decoded fields, headers
 * and multipart parts. Most tests build a TestEnvironment and a fresh service, start it, and
 * script replies with setReply, setJsonReply or enqueueReply. They then wait for the reply's
 * finished signal before reading what was recorded. Multipart decoding is also exercised directly
 * through the static decodeMultipart, with no network involved.
 */
#include "FakeService.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTest>

using Fields = QList<QPair<QString, QString>>;

namespace {

// The client's view of a finished reply; postAndWait returns a default Answer with status 0 on
// timeout, so a request that never finishes fails its comparisons.
struct Answer
{
    int status = 0;
    QByteArray body;
    QByteArray contentType;
};

// readAll consumes the reply's buffered body, so a second call on the same reply would see an
// empty body.
Answer answerOf(QNetworkReply *reply)
{
    Answer a;
    a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    a.body = reply->readAll();
    a.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    return a;
}

// isFinished is checked first because a reply that has already emitted finished will not emit it
// again, and the spy would then wait the full 10000 ms and report failure.
bool waitFinished(QNetworkReply *reply)
{
    if (reply->isFinished())
        return true;
    QSignalSpy spy(reply, &QNetworkReply::finished);
    return spy.wait(10000);
}

} // namespace

class FakeServiceTest : public QObject
{
    Q_OBJECT

    QNetworkAccessManager m_nam;

    // The URL is baseUrl plus path with nothing between them, so paths are passed without a
    // leading slash and recorded the same way. The form-encoded default makes the service decode
    // the body as fields. The caller owns the returned reply.
    QNetworkReply *post(const FakeService &service, const QString &path, const QByteArray &body,
                        const QByteArray &contentType = "application/x-www-form-urlencoded")
    {
        QNetworkRequest request(QUrl(service.baseUrl() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        return m_nam.post(request, body);
    }

    // The reply is deleted on return by the unique_ptr, whether it finished or timed out.
    Answer postAndWait(const FakeService &service, const QString &path, const QByteArray &body = {})
    {
        std::unique_ptr<QNetworkReply> reply(post(service, path, body));
        if (!waitFinished(reply.get()))
            return {};
        return answerOf(reply.get());
    }

private Q_SLOTS:
    // Each row pairs a raw body with the exact ordered list of key and value pairs it must decode
    // to.
    void formFieldsAreDecodedExactly_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Fields>("expected");

        // Escaped %2B must become a literal plus, unlike the bare plus of the next row, which
        // becomes a space.
        QTest::newRow("reserved characters") << QByteArray("k=a%2Bb%26c%3Dd%25") << Fields{{"k", "a+b&c=d%"}};
        QTest::newRow("plus is a space") << QByteArray("name=hello+world") << Fields{{"name", "hello world"}};
        QTest::newRow("chinese")
            << QUrl::toPercentEncoding(QStringLiteral("备注")) + "=" + QUrl::toPercentEncoding(QStringLiteral("提现申请 一"))
            << Fields{{QStringLiteral("备注"), QStringLiteral("提现申请 一")}};
        // Repeated keys stay separate pairs in arrival order and are not merged.
        QTest::newRow("repeated keys keep order")
            << QByteArray("ids=3&other=x&ids=1&ids=2") << Fields{{"ids", "3"}, {"other", "x"}, {"ids", "1"}, {"ids", "2"}};
        // Both "a=" and a bare "b" yield empty values, while the empty segment between "&&" yields
        // no field at all.
        QTest::newRow("empty values") << QByteArray("a=&b&&c=1") << Fields{{"a", ""}, {"b", ""}, {"c", "1"}};
    }

    void formFieldsAreDecodedExactly()
    {
        QFETCH(QByteArray, body);
        QFETCH(Fields, expected);
        TestEnvironment env;
        FakeService service;
        QVERIFY(service.start());
        // Without a scripted reply the path is unknown and would be answered 404, as the unknown
        // path row below shows.
        service.setJsonReply(QStringLiteral("tForm.thtml"), R"({"result":"success"})");

        const Answer answer = postAndWait(service, QStringLiteral("tForm.thtml"), body);
        QCOMPARE(answer.status, 200);
        QCOMPARE(service.requestCount(), 1);
        const RecordedRequest recorded = service.requests().constFirst();
        QCOMPARE(recorded.method, QByteArray("POST"));
        QCOMPARE(recorded.path, QStringLiteral("tForm.thtml"));
        // The raw body is kept byte for byte next to the decoded fields.
        QCOMPARE(recorded.body, body);
        QCOMPARE(recorded.fields, expected);
        for (const auto &[key, value] : expected) {
            QVERIFY(recorded.hasField(key));
            QVERIFY(!recorded.field(key).isNull()); // an empty value is "", never absent
        }
    }

    // Exercises RecordedRequest lookups alone, with no service. field returns the first value for
    // a key and values returns all of them in order. A present empty value is a non-null empty
    // string, while a missing key gives a null string and an empty list.
    void fieldLookups()
    {
        RecordedRequest r;
        r.fields = {{"ids", "1"}, {"empty", ""}, {"ids", "2"}};
        QCOMPARE(r.field(QStringLiteral("ids")), QStringLiteral("1"));
        QCOMPARE(r.values(QStringLiteral("ids")), QStringList({"1", "2"}));
        QVERIFY(r.hasField(QStringLiteral("empty")));
        QVERIFY(!r.field(QStringLiteral("empty")).isNull());
        QVERIFY(!r.hasField(QStringLiteral("missing")));
        QVERIFY(r.field(QStringLiteral("missing")).isNull());
        QVERIFY(r.values(QStringLiteral("missing")).isEmpty());
    }

    void queryAndHeadersAreRecorded()
    {
        TestEnvironment env;
        FakeService service;
        QVERIFY(service.start());
        // For a GET the query string is decoded into fields and stripped from the recorded path.
        QNetworkRequest request(QUrl(service.baseUrl() + QStringLiteral("files/a.png?size=2&name=%E5%9B%BE")));
        request.setRawHeader("X-Custom-Thing", "yes");
        std::unique_ptr<QNetworkReply> reply(m_nam.get(request));
        QVERIFY(waitFinished(reply.get()));
        const RecordedRequest recorded = service.requests().value(0);
        QCOMPARE(recorded.method, QByteArray("GET"));
        QCOMPARE(recorded.path, QStringLiteral("files/a.png"));
        QCOMPARE(recorded.fields, (Fields{{"size", "2"}, {"name", QStringLiteral("图")}}));
        // The header was sent in mixed case but is looked up in lower case, so recorded header
        // names are lowercased.
        QCOMPARE(recorded.headers.value("x-custom-thing"), QByteArray("yes"));
    }

    void multipartPartsAreRecorded()
    {
        TestEnvironment env;
        FakeService service;
        QVERIFY(service.start());
        service.setJsonReply(QStringLiteral("upload"), R"({"key":"k"})");

        // Binary data that contains what looks like line breaks and a delimiter start.
        QByteArray image("\x89PNG\r\n\x1a\n\r\n--not-the-boundary\r\n", 28);
        // The NUL byte and trailing text check that part data is not cut at a zero byte.
        image.append('\0');
        image.append("tail");

        // The multipart object starts with no parent; it is handed to the reply once the reply
        // exists, so it is deleted together with the reply.
        auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        auto textPart = [](const QByteArray &name, const QByteArray &value) {
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"" + name + "\"");
            part.setBody(value);
            return part;
        };
        multi->append(textPart("key", "1700000000000abc.png"));
        multi->append(textPart("token", QStringLiteral("令牌").toUtf8()));
        QHttpPart file;
        file.setHeader(QNetworkRequest::ContentDispositionHeader,
                       "form-data; name=\"file\"; filename=\"photo;1.png\"");
        file.setHeader(QNetworkRequest::ContentTypeHeader, "image/png");
        file.setBody(image);
        multi->append(file);

        // No content type is set here, so the manager supplies multipart/form-data with the
        // boundary of the multipart object.
        std::unique_ptr<QNetworkReply> reply(m_nam.post(QNetworkRequest(QUrl(service.baseUrl() + "upload")), multi));
        multi->setParent(reply.get());
        QVERIFY(waitFinished(reply.get()));
        QCOMPARE(answerOf(reply.get()).body, QByteArray(R"({"key":"k"})"));

        // requestsTo filters by path; value(0) yields a default record if nothing arrived, so the
        // size check fails instead of indexing out of range.
        const RecordedRequest recorded = service.requestsTo(QStringLiteral("upload")).value(0);
        QCOMPARE(recorded.parts.size(), 3);
        QCOMPARE(recorded.parts.at(0).name, QByteArray("key"));
        QCOMPARE(recorded.parts.at(0).data, QByteArray("1700000000000abc.png"));
        QVERIFY(recorded.parts.at(0).fileName.isEmpty());
        QCOMPARE(recorded.parts.at(1).data, QStringLiteral("令牌").toUtf8());
        QCOMPARE(recorded.parts.at(2).name, QByteArray("file"));
        // The semicolon inside the quoted filename must not split the Content-Disposition
        // parameters.
        QCOMPARE(recorded.parts.at(2).fileName, QByteArray("photo;1.png"));
        QCOMPARE(recorded.parts.at(2).contentType, QByteArray("image/png"));
        QCOMPARE(recorded.parts.at(2).data, image);
        // Plain parts double as fields; the file does not.
        QCOMPARE(recorded.fields, (Fields{{"key", "1700000000000abc.png"}, {"token", QStringLiteral("令牌")}}));
    }

    // Hand-written bodies go straight to decodeMultipart, so malformed framing can be tested.
    void multipartEdgeCases_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QList<QByteArray>>("names");
        QTest::addColumn<QList<QByteArray>>("data");

        // The boundary parameter is quoted and contains a space; it must be unquoted before
        // matching "--b 1".
        QTest::newRow("quoted boundary") << QByteArray("multipart/form-data; boundary=\"b 1\"")
                                         << QByteArray("--b 1\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nx\r\n--b 1--\r\n")
                                         << QList<QByteArray>{"a"} << QList<QByteArray>{"x"};
        // Text before the first delimiter is ignored, a part with an empty body gives empty data,
        // and the closing delimiter may lack a trailing CRLF.
        QTest::newRow("preamble and empty value")
            << QByteArray("multipart/form-data; boundary=zz")
            << QByteArray("ignored\r\n--zz\r\ncontent-disposition: form-data; name=\"e\"\r\n\r\n\r\n--zz--")
            << QList<QByteArray>{"e"} << QList<QByteArray>{""};
        // The second part never reaches a delimiter, so only the complete first part survives.
        QTest::newRow("truncated keeps complete parts")
            << QByteArray("multipart/form-data; boundary=zz")
            << QByteArray("--zz\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n--zz\r\n"
                          "Content-Disposition: form-data; name=\"b\"\r\n\r\n2 and no end")
            << QList<QByteArray>{"a"} << QList<QByteArray>{"1"};
        // Without a boundary parameter nothing is decoded, even though the body looks like
        // multipart.
        QTest::newRow("no boundary") << QByteArray("multipart/form-data") << QByteArray("--zz\r\n\r\n1\r\n--zz--")
                                     << QList<QByteArray>{} << QList<QByteArray>{};
    }

    void multipartEdgeCases()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QList<QByteArray>, names);
        QFETCH(QList<QByteArray>, data);
        const QList<RecordedPart> parts = FakeService::decodeMultipart(body, contentType);
        // Sizes are compared first so the indexed lookups below stay in range.
        QCOMPARE(parts.size(), names.size());
        for (qsizetype i = 0; i < parts.size(); ++i) {
            QCOMPARE(parts.at(i).name, names.at(i));
            QCOMPARE(parts.at(i).data, data.at(i));
        }
    }

    // When script is false no reply is set, and the service must answer 404 with a JSON content
    // type and a non-empty JSON body.
    void scriptedRepliesAreHonoured_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("script");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");

        QTest::newRow("json") << "tA.thtml" << true << 200 << QByteArray(R"({"result":"success"})")
                              << QByteArray("application/json");
        QTest::newRow("server error") << "tA.thtml" << true << 500 << QByteArray("broken")
                                      << QByteArray("text/plain");
        QTest::newRow("image") << "files/1.png" << true << 200 << QByteArray("\x89PNG\r\n", 6)
                               << QByteArray("image/png");
        QTest::newRow("unknown path") << "tNothing.thtml" << false << 404 << QByteArray() << QByteArray("application/json");
    }

    void scriptedRepliesAreHonoured()
    {
        QFETCH(QString, path);
        QFETCH(bool, script);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        TestEnvironment env;
        FakeService service;
        QVERIFY(service.start());
        // A delay of zero means the scripted reply is sent at once.
        if (script)
            service.setReply(path, ScriptedReply{status, body, contentType, 0});

        // The same standing reply answers both methods, which is why the path's request count must
        // end at 2.
        for (const QByteArray &method : {QByteArray("POST"), QByteArray("GET")}) {
            QNetworkRequest request(QUrl(service.baseUrl() + path));
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
            std::unique_ptr<QNetworkReply> reply(method == "GET" ? m_nam.get(request) : m_nam.post(request, "a=1"));
            QVERIFY(waitFinished(reply.get()));
            const Answer answer = answerOf(reply.get());
            QCOMPARE(answer.status, status);
            QCOMPARE(answer.contentType, contentType);
            if (script) {
                QCOMPARE(answer.body, body);
            } else {
                QVERIFY(!answer.body.isEmpty()); // a small JSON text says why
                QVERIFY(answer.body.startsWith('{'));
            }
        }
        QCOMPARE(service.requestCount(path), 2);
    }

    // Queued replies for a path are used first, one per request in the order they were queued, and
    // the standing reply serves requests after that.
    void enqueuedRepliesGoFirstInOrder()
    {
        TestEnvironment env;
        FakeService service;
        QVERIFY(service.start());
        const QString path = QStringLiteral("tList.thtml");
        service.setJsonReply(path, "standing");
        service.enqueueReply(path, ScriptedReply{200, "first", "application/json", 0});
        service.enqueueReply(path, ScriptedReply{503, "second", "text/plain", 0});
        // A queue belongs to its own path; requests to path leave the reply queued for "other"
        // untouched.
        service.enqueueReply(QStringLiteral("other"), ScriptedReply{200, "elsewhere", "text/plain", 0});

        QCOMPARE(postAndWait(service, path).body, QByteArray("first"));
        const Answer second = postAndWait(service, path);
        QCOMPARE(second.body, QByteArray("second"));
        QCOMPARE(second.status, 503);
        // Once the queue is empty, the standing reply is served on every later request.
        QCOMPARE(postAndWait(service, path).body, QByteArray("standing"));
        QCOMPARE(postAndWait(service, path).body, QByteArray("standing"));
        QCOMPARE(service.requestCount(path), 4);

        // clear drops the record and every scripted reply, standing and queued, so both paths then
        // get 404, including "other" with its reply never used.
        service.clear();
        QCOMPARE(service.requestCount(), 0);
        QCOMPARE(postAndWait(service, path).status, 404);
        QCOMPARE(postAndWait(service, QStringLiteral("other")).status, 404);
    }

    void delayedReplyDoesNotBlockOthers()
    {
        TestEnvironment env;
        FakeService service;
        QVERIFY(service.start());
        service.setReply(QStringLiteral("slow"), ScriptedReply{200, "slow", "application/json", 1500});
        service.setJsonReply(QStringLiteral("fast"), "fast");

        std::unique_ptr<QNetworkReply> slow(post(service, QStringLiteral("slow"), "a=1"));
        // Waiting for the first request to be recorded fixes the arrival order: slow arrives
        // before fast is sent.
        QVERIFY(service.waitForRequests(1));
        std::unique_ptr<QNetworkReply> fast(post(service, QStringLiteral("fast"), "b=2"));
        // fast finishes while slow's 1500 ms delay is still running, which shows that a delay does
        // not hold up other requests.
        QVERIFY(waitFinished(fast.get()));
        QCOMPARE(answerOf(fast.get()).body, QByteArray("fast"));
        QVERIFY(!slow->isFinished()); // answered after the one that came later
        QVERIFY(waitFinished(slow.get()));
        QCOMPARE(answerOf(slow.get()).body, QByteArray("slow"));
        QCOMPARE(service.requestCount(), 2);
    }

    void clientLeavingDuringDelayIsHarmless()
    {
        TestEnvironment env;
        FakeService service;
        QVERIFY(service.start());
        // The 200 ms delay leaves time to abort and delete the client before the reply falls due.
        service.enqueueReply(QStringLiteral("slow"), ScriptedReply{200, "late", "application/json", 200});
        service.setJsonReply(QStringLiteral("next"), "next");

        std::unique_ptr<QNetworkReply> slow(post(service, QStringLiteral("slow"), "a=1"));
        QVERIFY(service.waitForRequests(1));
        slow->abort();
        slow.reset();
        QVERIFY(service.waitForDelayedReplies()); // the delayed answer fell due with its client gone

        // The service still answers normally after delivering to a vanished client.
        QCOMPARE(postAndWait(service, QStringLiteral("next")).body, QByteArray("next"));
    }

    void serviceGoingAwayWithAPendingReplyIsHarmless()
    {
        TestEnvironment env;
        // The service is held by pointer so it can be destroyed while a reply is pending.
        auto service = std::make_unique<FakeService>();
        QVERIFY(service->start());
        // A 60000 ms delay is far beyond the 10000 ms wait below, so the reply can only finish
        // because the service goes away.
        service->setReply(QStringLiteral("slow"), ScriptedReply{200, "never", "application/json", 60000});
        std::unique_ptr<QNetworkReply> slow(post(*service, QStringLiteral("slow"), "a=1"));
        QVERIFY(service->waitForRequests(1));
        service.reset();
        QVERIFY(waitFinished(slow.get()));
        // Destroying the service ends the connection, and the pending reply finishes with an error
        // instead of hanging.
        QVERIFY(slow->error() != QNetworkReply::NoError);
    }

    void requestReceivedCarriesTheRecord()
    {
        TestEnvironment env;
        FakeService service;
        QVERIFY(service.start());
        // The spy is attached before the request so the signal cannot be missed.
        QSignalSpy spy(&service, &FakeService::requestReceived);
        postAndWait(service, QStringLiteral("tSignal.thtml"), "x=1");
        QCOMPARE(spy.size(), 1);
        // The signal's first argument carries the recorded request wrapped in a QVariant.
        const auto recorded = spy.at(0).at(0).value<RecordedRequest>();
        QCOMPARE(recorded.field(QStringLiteral("x")), QStringLiteral("1"));
        // With a 50 ms timeout this returns false, because only one request was ever recorded.
        QVERIFY(!service.waitForRequests(2, 50));
    }
};

REGISTER_TEST(FakeServiceTest);
#include "FakeServiceTest.moc"
