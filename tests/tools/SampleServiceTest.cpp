/*
 * Starts the built sample service as a child process before each test and exercises it over HTTP
 * on the loopback address. init launches the service on port 0 and reads its first stdout line to
 * learn the base URL and port. Tests then send requests through post and finish, or through
 * rawPost when the request target must reach the service unaltered, and check the status, content
 * type and JSON body. The files written into the temporary folder before a request decide what the
 * service answers. cleanup kills the process before removing the folder, so each test starts from
 * a fresh service and fresh files.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QDateTime>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Status 0 with an empty body means no reply was read, either from a timeout or from a failed
// connection or parse.
struct Answer
{
    // Stays 0 when finish times out, when rawPost never sees a complete reply, or when the reply
    // carries no HTTP status.
    int status = 0;
    QByteArray contentType;
    QByteArray body;
    // A body that is not a JSON object gives an empty object, so later value lookups yield empty
    // strings and the comparisons fail instead of crashing.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

// Truncate makes a rewrite replace the old reply completely; the result is true only if the open
// succeeded and every byte was written.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

} // namespace

// Runs the built sample service as a separate process on a free port, with its own
// replies and uploads folders.
class SampleServiceTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Recreated in each init and reset in cleanup, so no test sees a service started for another
    // test.
    std::unique_ptr<QProcess> m_process;
    QNetworkAccessManager m_nam;
    // Ends with a slash, as captured in init, so endpoint names are appended directly.
    QString m_base;
    // Used only by rawPost, which opens its own socket instead of going through m_base.
    quint16 m_port = 0;

    QString repliesDir() const { return m_dir->filePath(QStringLiteral("replies")); }

    // Takes ownership of the reply and deletes it on return. If the reply is not yet finished, it
    // waits up to 10 s for finished and returns an empty Answer on timeout.
    Answer finish(QNetworkReply *raw)
    {
        std::unique_ptr<QNetworkReply> reply(raw);
        if (!reply->isFinished()) {
            QSignalSpy spy(reply.get(), &QNetworkReply::finished);
            if (!spy.wait(10000))
                return {};
        }
        return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), reply->readAll()};
    }

    // The default body "a=1" gives endpoints that ignore the form a non-empty urlencoded body.
    Answer post(const QString &endpoint, const QByteArray &form = "a=1")
    {
        QNetworkRequest request(QUrl(m_base + endpoint));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        return finish(m_nam.post(request, form));
    }

    // Sends the request target as written: QUrl would tidy "/../" away before it left.
    Answer rawPost(const QByteArray &target)
    {
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), m_port);
        if (!socket.waitForConnected(5000))
            return {};
        // Connection: close with Content-Length 3 matches the three bytes of "a=1" written after
        // the blank line.
        socket.write("POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                     "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 3\r\n\r\na=1");
        // Read until the whole body named by Content-Length is in: the service may keep the connection open.
        QByteArray all;
        // Needs the CRLF before the header name, so only a header line can match and the status
        // line cannot. The static avoids recompiling the pattern on every call.
        static const QRegularExpression lengthHeader(QStringLiteral("(?i)\r\ncontent-length:\\s*(\\d+)"));
        Answer answer;
        while (socket.waitForReadyRead(5000)) {
            all += socket.readAll();
            // For example, if the header block ends at index 100, the body starts at 104, and a
            // Content-Length of 20 ends the loop once the buffer holds at least 124 bytes.
            const qsizetype split = all.indexOf("\r\n\r\n");
            if (split < 0)
                continue;
            // left(split + 2) keeps the CRLF that ends the last header, so a Content-Length sent
            // as the final header still matches.
            const auto length = lengthHeader.match(QString::fromLatin1(all.left(split + 2)));
            if (length.hasMatch() && all.size() - split - 4 >= length.captured(1).toLongLong()) {
                // Takes the second space-separated token of the status line, e.g. "HTTP/1.1 404
                // Not Found" gives 404.
                answer.status = all.split(' ').value(1).toInt();
                answer.body = all.mid(split + 4);
                break;
            }
        }
        // If the read times out or no Content-Length header arrives, status stays 0, which tests
        // treat as no answer.
        return answer;
    }

private Q_SLOTS:
    // Runs before every test function. It creates fresh folders and files and a new service
    // process.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("replies")));
        // Beside the replies folder, where a path trick would find it.
        QVERIFY(writeFile(m_dir->filePath(QStringLiteral("secret.json")), R"({"result":"success","info":"SECRET"})"));
        // Reply files are named after the endpoint plus ".json"; this one serves tKnown.thtml.
        QVERIFY(writeFile(m_dir->filePath(QStringLiteral("replies/tKnown.thtml.json")),
                          R"({"result":"success","info":"","amount":"12.50"})"));

        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::SeparateChannels);
        // Discards stderr, so only the listening line is read from stdout.
        m_process->setStandardErrorFile(QProcess::nullDevice());
        // Port 0 lets the service choose a free port, which it then reports on stdout. The uploads
        // folder is only passed as a path and is not created here.
        m_process->start(QStringLiteral(SAMPLE_SERVICE_BINARY),
                         {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--replies"), repliesDir(),
                          QStringLiteral("--uploads"), m_dir->filePath(QStringLiteral("uploads"))});
        QVERIFY2(m_process->waitForStarted(10000), qPrintable(m_process->errorString()));
        QByteArray line;
        // Reads stdout until a newline arrives, or until 10 s pass with no new data.
        while (!line.contains('\n') && m_process->waitForReadyRead(10000))
            line += m_process->readAllStandardOutput();
        const auto match = QRegularExpression(QStringLiteral("^listening on (http://127\\.0\\.0\\.1:(\\d+)/)\\n$"))
                               .match(QString::fromUtf8(line));
        QVERIFY2(match.hasMatch(), line.constData());
        m_base = match.captured(1);
        m_port = quint16(match.captured(2).toUInt());
        QVERIFY(m_port != 0);
    }

    // The process is killed and awaited before the folder is reset, so the folder is removed only
    // after the service holding it has gone.
    void cleanup()
    {
        if (m_process) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
        m_process.reset();
        m_dir.reset();
    }

    void knownEndpointIsServedAndReadAnew()
    {
        TestEnvironment env;
        Answer answer = post(QStringLiteral("tKnown.thtml"));
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.contentType, QByteArray("application/json"));
        QCOMPARE(answer.json().value(QStringLiteral("amount")).toString(), QStringLiteral("12.50"));

        // Rewriting the file between two requests shows that the service reads the reply file anew
        // for each request rather than keeping the first content.
        QVERIFY(writeFile(m_dir->filePath(QStringLiteral("replies/tKnown.thtml.json")),
                          R"({"result":"fail","info":"余额不足"})"));
        answer = post(QStringLiteral("tKnown.thtml"));
        QCOMPARE(answer.json().value(QStringLiteral("info")).toString(), QStringLiteral("余额不足"));
    }

    // Placeholders make sample times recent and addresses point at the service itself.
    void placeholdersAreFilledPerRequest()
    {
        TestEnvironment env;
        QVERIFY(writeFile(m_dir->filePath(QStringLiteral("replies/tTimes.thtml.json")),
                          R"({"later":"{{now+7200000}}","earlier":"{{now-60000}}","image":"{{base}}files/a.png",)"
                          R"("left":"{{now*3}}","today":"{{year}}-{{month}}-{{day}}"})"));
        // The date and time are taken before the request, and the later checks take the times
        // after it, so both bounds hold whatever the service's exact moment.
        const QDate dayBefore = QDate::currentDate();
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        const QJsonObject reply = post(QStringLiteral("tTimes.thtml")).json();
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        const qint64 later = reply.value(QStringLiteral("later")).toString().toLongLong();
        const qint64 earlier = reply.value(QStringLiteral("earlier")).toString().toLongLong();
        // For example, with before 1000 and after 1050, "later" must fall between 7201000 and
        // 7201050.
        QVERIFY(later >= before + 7200000 && later <= after + 7200000);
        QVERIFY(earlier >= before - 60000 && earlier <= after - 60000);
        QCOMPARE(reply.value(QStringLiteral("image")).toString(), m_base + QStringLiteral("files/a.png"));
        // Only the + and - forms of now are filled; "*3" is left exactly as written.
        QCOMPARE(reply.value(QStringLiteral("left")).toString(), QStringLiteral("{{now*3}}"));
        // Today as the calendar reads it: numbers without leading zeros (either side of midnight).
        const QString today = reply.value(QStringLiteral("today")).toString();
        const auto named = [](QDate date) {
            // arg with an int adds no padding, so the 7th of March reads "3-7" after the year.
            return QStringLiteral("%1-%2-%3").arg(date.year()).arg(date.month()).arg(date.day());
        };
        QVERIFY2(today == named(dayBefore) || today == named(QDate::currentDate()), qPrintable(today));
    }

    void unknownEndpointGetsAFailReply()
    {
        TestEnvironment env;
        const Answer answer = post(QStringLiteral("tNotServed.thtml"));
        // An endpoint without a reply file still answers 200, with result "fail" and a non-empty
        // info.
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.json().value(QStringLiteral("result")).toString(), QStringLiteral("fail"));
        QVERIFY(!answer.json().value(QStringLiteral("info")).toString().isEmpty());
    }

    // A login whose code has a reply file of its own gets it; every other login gets the shared one.
    void loginReplyFollowsTheCode_data()
    {
        QTest::addColumn<QByteArray>("form");
        QTest::addColumn<QString>("info");
        // p1 is the base64 of a comma-separated text, percent-encoded because base64 may contain
        // '+', '/' and '='. The rows show that the own reply is chosen only when there are three
        // fields and the first one has its own file.
        const auto ciphertext = [](const QByteArray &inside) {
            return "p1=" + QUrl::toPercentEncoding(QString::fromLatin1(inside.toBase64())) + "&p2=client";
        };
        QTest::newRow("own code") << ciphertext("B20001,1700000000000,ABCDEF") << QStringLiteral("OWN");
        QTest::newRow("other code") << ciphertext("A10086,1700000000000,ABCDEF") << QStringLiteral("SHARED");
        QTest::newRow("no ciphertext") << QByteArray("p2=client") << QStringLiteral("SHARED");
        QTest::newRow("not base64") << QByteArray("p1=%21%21%21") << QStringLiteral("SHARED");
        QTest::newRow("two fields") << ciphertext("B20001,1700000000000") << QStringLiteral("SHARED");
        QTest::newRow("path in the code") << ciphertext("/../../secret,1700000000000,ABCDEF") << QStringLiteral("SHARED");
    }

    void loginReplyFollowsTheCode()
    {
        QFETCH(QByteArray, form);
        QFETCH(QString, info);
        TestEnvironment env;
        QVERIFY(writeFile(m_dir->filePath(QStringLiteral("replies/tMemberLogin.thtml.json")),
                          R"({"result":"success","info":"SHARED"})"));
        QVERIFY(writeFile(m_dir->filePath(QStringLiteral("replies/tMemberLogin.thtml.B20001.json")),
                          R"({"result":"success","info":"OWN"})"));
        // With this folder in place, a code of "/../../secret" would reach secret.json beside the replies.
        QVERIFY(QDir(repliesDir()).mkpath(QStringLiteral("tMemberLogin.thtml.")));
        // Every row posts to the same endpoint, and only the form changes which reply file is
        // picked.
        const Answer answer = post(QStringLiteral("tMemberLogin.thtml"), form);
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.json().value(QStringLiteral("info")).toString(), info);
    }

    void pathTricksAreRefused_data()
    {
        QTest::addColumn<QByteArray>("target");
        // Each target aims at secret.json one level above replies: plain dots, encoded dots or
        // slashes, an encoded backslash, or a leading dot.
        QTest::newRow("dot-dot") << QByteArray("/../secret");
        QTest::newRow("encoded dot-dot") << QByteArray("/%2e%2e%2fsecret");
        QTest::newRow("encoded slash") << QByteArray("/x%2f..%2f..%2fsecret");
        QTest::newRow("backslash") << QByteArray("/..%5csecret");
        QTest::newRow("hidden") << QByteArray("/.secret");
    }

    void pathTricksAreRefused()
    {
        QFETCH(QByteArray, target);
        TestEnvironment env;
        const Answer answer = rawPost(target);
        // A nonzero status shows that a complete HTTP reply came back, not a dropped connection.
        QVERIFY(answer.status != 0);
        QVERIFY2(!answer.body.contains("SECRET"), answer.body.constData());
        QCOMPARE(answer.json().value(QStringLiteral("result")).toString(), QStringLiteral("fail"));
        // Still serving afterwards.
        QCOMPARE(post(QStringLiteral("tKnown.thtml")).status, 200);
    }

    void uploadThenDownload()
    {
        TestEnvironment env;
        static const char header[] = "\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\r\n--x\r\n";
        // The explicit length keeps the embedded zero bytes and drops only the terminating NUL,
        // which sizeof counts.
        QByteArray jpeg(header, sizeof header - 1);
        jpeg.append(QByteArray(4096, '\x7f'));
        // Even though the key ends in .png, the fetch below must return the upload's image/jpeg
        // type.
        const QString key = QStringLiteral("1797213600000.png");

        auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        // Adds the two text fields, key and token, before the file part.
        for (const auto &[name, value] : {std::pair<QByteArray, QByteArray>{"key", key.toUtf8()}, {"token", "t0k"}}) {
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"" + name + "\"");
            part.setBody(value);
            multi->append(part);
        }
        QHttpPart file;
        file.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"file\"; filename=\"file\"");
        file.setHeader(QNetworkRequest::ContentTypeHeader, "image/jpeg");
        file.setBody(jpeg);
        multi->append(file);
        QNetworkReply *reply = m_nam.post(QNetworkRequest(QUrl(m_base + QStringLiteral("upload"))), multi);
        // Parenting to the reply means deleting the reply in finish also deletes the multipart
        // body.
        multi->setParent(reply);
        const Answer stored = finish(reply);
        QCOMPARE(stored.status, 200);
        QCOMPARE(stored.json().value(QStringLiteral("key")).toString(), key);
        // The hash content is not checked, only that it is present.
        QVERIFY(!stored.json().value(QStringLiteral("hash")).toString().isEmpty());

        const Answer fetched = finish(m_nam.get(QNetworkRequest(QUrl(m_base + QStringLiteral("files/") + key))));
        QCOMPARE(fetched.status, 200);
        // The downloaded bytes must match the upload exactly, including the zero bytes and the
        // 4096 filler bytes.
        QCOMPARE(fetched.body, jpeg);
        QCOMPARE(fetched.contentType, QByteArray("image/jpeg"));

        const Answer missing = finish(m_nam.get(QNetworkRequest(QUrl(m_base + QStringLiteral("files/none.png")))));
        QCOMPARE(missing.status, 404);
    }

    void uploadWithABadKeyIsRefused_data()
    {
        QTest::addColumn<QByteArray>("key");
        // The uploads folder sits inside m_dir, so "../escaped.png" would land in m_dir itself,
        // which is the place checked below.
        QTest::newRow("parent folder") << QByteArray("../escaped.png");
        QTest::newRow("absolute") << QByteArray("/tmp/escaped.png");
        QTest::newRow("empty") << QByteArray();
    }

    void uploadWithABadKeyIsRefused()
    {
        QFETCH(QByteArray, key);
        TestEnvironment env;
        auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart keyPart;
        keyPart.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"key\"");
        keyPart.setBody(key);
        multi->append(keyPart);
        QHttpPart file;
        file.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"file\"; filename=\"file\"");
        file.setBody("data");
        multi->append(file);
        QNetworkReply *reply = m_nam.post(QNetworkRequest(QUrl(m_base + QStringLiteral("upload"))), multi);
        multi->setParent(reply);
        // A bad key is refused with 400, and the checks below confirm nothing was written outside
        // the uploads folder.
        QCOMPARE(finish(reply).status, 400);
        QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("escaped.png"))));
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/escaped.png")));
    }

    // --help names what each option takes when it is left out: the port the client's default
    // address points at, and the folders compiled in.
    void helpNamesTheDefaults()
    {
        // Runs a separate short-lived process alongside the one init started.
        QProcess help;
        help.start(QStringLiteral(SAMPLE_SERVICE_BINARY), {QStringLiteral("--help")});
        QVERIFY(help.waitForFinished(10000));
        QCOMPARE(help.exitCode(), 0);
        // simplified() folds line breaks and runs of spaces, so the checks still match help text
        // that wraps.
        const QString text = QString::fromLocal8Bit(help.readAllStandardOutput()).simplified();
        QVERIFY2(text.contains(QStringLiteral("default 8765")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("default %1").arg(QStringLiteral(SAMPLE_REPLIES_DIR))), qPrintable(text));
    }

    // The replies shipped with the project must be servable: safe names and JSON objects.
    void shippedRepliesAreJsonObjects()
    {
        const QDir dir(QStringLiteral(SAMPLE_REPLIES_DIR));
        // Letters, digits, '.', '_' and '-' only, with no leading dot, so hidden names and path
        // separators fail.
        const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]*\\.json$"));
        // Only regular files ending in .json are checked, so an empty folder passes.
        for (const QFileInfo &info : dir.entryInfoList({QStringLiteral("*.json")}, QDir::Files)) {
            QVERIFY2(safe.match(info.fileName()).hasMatch(), qPrintable(info.fileName()));
            QFile f(info.filePath());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QJsonParseError error;
            const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
            QVERIFY2(error.error == QJsonParseError::NoError && doc.isObject(),
                     qPrintable(info.fileName() + QStringLiteral(": ") + error.errorString()));
        }
    }
};

// Adds this class to the suite that the test registry runs.
REGISTER_TEST(SampleServiceTest);
#include "SampleServiceTest.moc"
