/*
 * Tests QiniuUploader against a FakeService that answers both the token endpoint and the upload
 * endpoint. An upload first asks kToken for an upload token, then posts each photo in list order
 * as a multipart form, stops at the first failure, and calls at most one of its success or failure
 * callbacks before deleting itself. Each photo whose upload starts gets a key made of a
 * millisecond stamp and a hex suffix; each that succeeds gets an address formed by appending that
 * key to the download base. The tests inspect the requests the fake service recorded, the callback
 * counts, and the names and addresses left on each QiniuFile.
 */
#include "FakeService.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "network/AppConfig.h"
#include "network/QiniuUploader.h"
#include "session/MemberManager.h"
#include "platform/Settings.h"

#include <QImage>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>

Q_DECLARE_METATYPE(ScriptedReply)

namespace {
const QString kToken = QStringLiteral("tQiNiuTokenGet.thtml");
const QString kUpload = QStringLiteral("upload");
const QString kDownload = QStringLiteral("https://cdn.example.com/files/");

// Photo i is (40 + i) by 30 pixels with its own hue, so a decoded upload can be matched to its
// place in the list by its size.
QiniuFileList photos(int count)
{
    QiniuFileList list;
    for (int i = 0; i < count; ++i) {
        QImage image(40 + i, 30, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 60, 200, 200));
        list << std::make_shared<QiniuFile>(image);
    }
    return list;
}

struct Report
{
    int successes = 0;
    int failures = 0;
    QString message;
    QiniuFileList delivered;
};

// Starts the uploader and waits until it is gone: after that nothing can report any more.
void uploadAndWait(const QiniuFileList &list, Report &report, QObject *context = nullptr)
{
    // The uploader is created on the heap and never deleted here; the QPointer turns null once it
    // deletes itself.
    QPointer<QiniuUploader> uploader = new QiniuUploader(list);
    uploader->startUploadWithSuccess(
        [&report](const QiniuFileList &files) {
            ++report.successes;
            report.delivered = files;
        },
        [&report](const QString &message) {
            ++report.failures;
            report.message = message;
        },
        context);
    // Spins the event loop for up to ten seconds, which is also what lets replies and deleteLater
    // calls run.
    QTRY_VERIFY_WITH_TIMEOUT(uploader.isNull(), 10000);
}

ScriptedReply status(int code)
{
    ScriptedReply reply;
    reply.status = code;
    // Only the 200 body carries a hash; every other status gets an error body.
    reply.body = code == 200 ? QByteArray(R"({"hash":"Fh8x"})") : QByteArray(R"({"error":"bad token"})");
    return reply;
}
} // namespace

class QiniuUploaderTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<FakeService> m_service;

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_service = std::make_unique<FakeService>();
        QVERIFY(m_service->start());
        // Points the base and upload addresses at the local fake service; the download base is
        // only a prefix that no request goes to.
        Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), m_service->baseUrl());
        Settings::setOverride(QLatin1String(AppConfig::kUploadUrl), m_service->baseUrl() + kUpload);
        Settings::setOverride(QLatin1String(AppConfig::kDownloadUrl), kDownload);
        MemberManager::shareInstance();
        // Default replies are a token and a successful upload; tests that need other answers
        // replace or queue replies on top.
        m_service->setJsonReply(kToken, R"({"result":"success","upLoadToken":"up-token:1","expires":"3600"})");
        m_service->setJsonReply(kUpload, R"({"hash":"Fh8x","key":"k"})");
    }
    void cleanup()
    {
        m_service.reset();
        m_env.reset();
    }

    void uploadsInOrderWithKeysAndAddresses()
    {
        // Each request moves the clock on, so keys must follow the time of their own upload.
        connect(m_service.get(), &FakeService::requestReceived, this, [this] { m_env->advanceMSecs(7); });
        const QiniuFileList list = photos(3);
        Report report;
        uploadAndWait(list, report);

        QCOMPARE(report.failures, 0);
        QCOMPARE(report.successes, 1);
        QCOMPARE(report.delivered, list);

        const QList<RecordedRequest> sent = m_service->requests();
        // One token request plus one upload per photo: 1 + 3 = 4.
        QCOMPARE(sent.size(), 4);
        QCOMPARE(sent.at(0).path, kToken);
        QCOMPARE(sent.at(0).field(QStringLiteral("interfaceVersion")), QStringLiteral("20160223"));
        QStringList keys;
        for (int i = 0; i < 3; ++i) {
            const RecordedRequest &upload = sent.at(i + 1);
            QCOMPARE(upload.path, kUpload);
            QCOMPARE(upload.method, QByteArray("POST"));
            // The form parts must be key, token and file, in that order.
            QCOMPARE(upload.parts.size(), 3);
            QCOMPARE(upload.parts.at(0).name, QByteArray("key"));
            QCOMPARE(upload.parts.at(1).name, QByteArray("token"));
            QCOMPARE(upload.parts.at(1).data, QByteArray("up-token:1"));
            const RecordedPart &file = upload.parts.at(2);
            QCOMPARE(file.name, QByteArray("file"));
            QCOMPARE(file.fileName, QByteArray("file"));
            QCOMPARE(file.contentType, QByteArray("image/jpeg"));
            // The file part must be JPEG data, checked both by its leading bytes and by decoding
            // it; the decoded size ties it to the photo at the same position.
            QVERIFY(file.data.startsWith("\xFF\xD8\xFF"));
            const QImage decoded = QImage::fromData(file.data, "JPEG");
            QCOMPARE(decoded.size(), list.at(i)->theImage().size());

            const QString key = QString::fromUtf8(upload.parts.at(0).data);
            // A key is 13 digits of milliseconds, an underscore, 12 lower-case hex characters and
            // .png; the same key becomes the photo's name and the tail of its address.
            QVERIFY2(QRegularExpression(QStringLiteral("\\A[0-9]{13}_[0-9a-f]{12}\\.png\\z")).match(key).hasMatch(),
                     qPrintable(key));
            QCOMPARE(list.at(i)->theImageName(), key);
            QCOMPARE(list.at(i)->theImageUrl(), kDownload + key);
            keys << key;
        }
        QVERIFY(keys.at(0).left(13) < keys.at(1).left(13));
        QVERIFY(keys.at(1).left(13) < keys.at(2).left(13));
        QCOMPARE(keys.at(0).left(13).toLongLong(), TestEnvironment::defaultNow().toMSecsSinceEpoch() + 7);
    }

    void keysDifferWithinOneMillisecond()
    {
        // The clock stands still: the keys must still not collide.
        const QiniuFileList list = photos(3);
        Report report;
        uploadAndWait(list, report);
        QCOMPARE(report.successes, 1);
        QSet<QString> keys;
        for (const auto &file : list)
            keys.insert(file->theImageName());
        // Three distinct names for three photos: with one shared stamp, only the hex suffix keeps
        // the keys apart.
        QCOMPARE(keys.size(), 3);
    }

    void outcomes_data()
    {
        QTest::addColumn<int>("photoCount");
        QTest::addColumn<QByteArray>("tokenReply");
        QTest::addColumn<QList<int>>("uploadStatuses"); // one-shot replies of the uploads, in order
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<int>("uploadsSent");
        QTest::addColumn<int>("addressesSet");
        const QByteArray good = R"({"result":"success","upLoadToken":"t"})";
        QTest::newRow("one photo") << 1 << good << QList<int>{200} << true << 1 << 1;
        // Trace: the token succeeds, photo 0 gets 200 and an address, photo 1 gets 500 and the run
        // stops, so 2 uploads went out, 1 address was set and photo 2 never got a name.
        QTest::newRow("second of three fails") << 3 << good << QList<int>{200, 500} << false << 2 << 1;
        QTest::newRow("first fails") << 2 << good << QList<int>{401} << false << 1 << 0;
        QTest::newRow("last fails") << 3 << good << QList<int>{200, 200, 503} << false << 3 << 2;
        // A refused token, or a token reply that is not JSON, ends the run before any photo is
        // posted, so no photo gets a name.
        QTest::newRow("token refused") << 2 << QByteArray(R"({"result":"fail","info":"请重新登录"})") << QList<int>{}
                                       << false << 0 << 0;
        QTest::newRow("token reply not json") << 2 << QByteArray("<html>") << QList<int>{} << false << 0 << 0;
        // With no photos the uploader reports success without asking for a token, as the token
        // count check below expects.
        QTest::newRow("no photos") << 0 << good << QList<int>{} << true << 0 << 0;
    }
    void outcomes()
    {
        QFETCH(int, photoCount);
        QFETCH(QByteArray, tokenReply);
        QFETCH(QList<int>, uploadStatuses);
        QFETCH(bool, succeeds);
        QFETCH(int, uploadsSent);
        QFETCH(int, addressesSet);
        m_service->setJsonReply(kToken, tokenReply);
        // Each queued status answers one upload, in the order the uploads arrive.
        for (int code : uploadStatuses)
            m_service->enqueueReply(kUpload, status(code));

        const QiniuFileList list = photos(photoCount);
        Report report;
        uploadAndWait(list, report);

        QCOMPARE(report.successes, succeeds ? 1 : 0);
        QCOMPARE(report.failures, succeeds ? 0 : 1);
        if (!succeeds)
            QCOMPARE(report.message, QStringLiteral("图片上传失败"));
        QCOMPARE(m_service->requestCount(kToken), photoCount == 0 ? 0 : 1);
        QCOMPARE(m_service->requestCount(kUpload), uploadsSent);
        int withAddress = 0;
        for (int i = 0; i < list.size(); ++i) {
            // A null address means the photo never got a successful reply; any address that is set
            // must be the download base plus the photo's own key.
            if (!list.at(i)->theImageUrl().isNull()) {
                ++withAddress;
                QCOMPARE(list.at(i)->theImageUrl(), kDownload + list.at(i)->theImageName());
            }
            // Only photos whose upload started have a name.
            QCOMPARE(!list.at(i)->theImageName().isNull(), i < uploadsSent);
        }
        QCOMPARE(withAddress, addressesSet);
    }

    void badUploadReplies_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        ScriptedReply html;
        html.body = "<html>ok</html>";
        html.contentType = "text/html";
        QTest::newRow("html page") << html;
        ScriptedReply broken;
        broken.body = "{\"hash\":";
        QTest::newRow("broken json") << broken;
        QTest::newRow("not found") << status(404);
        ScriptedReply endless = status(200);
        // 256 MiB, that is 268,435,456 bytes, of streamed body; the uploader must still end with a
        // failure.
        endless.streamBytes = qint64(256) * 1024 * 1024;
        QTest::newRow("endless reply") << endless;
    }
    void badUploadReplies()
    {
        QFETCH(ScriptedReply, reply);
        m_service->setReply(kUpload, reply);
        const QiniuFileList list = photos(2);
        Report report;
        uploadAndWait(list, report);
        QCOMPARE(report.failures, 1);
        QCOMPARE(report.successes, 0);
        // Each bad reply fails the first photo, so the second upload is never sent.
        QCOMPARE(m_service->requestCount(kUpload), 1);
    }

    void uploadRedirectedToAnotherOriginFails()
    {
        FakeService other;
        QVERIFY(other.start());
        other.setJsonReply(kUpload, R"({"hash":"Fh8x","key":"k"})");
        // The fake service answers the upload with a 307 that points at the second service.
        m_service->setReply(kUpload, ScriptedReply::redirect(307, other.baseUrl() + kUpload));
        Report report;
        uploadAndWait(photos(1), report);
        QCOMPARE(report.failures, 1);
        QCOMPARE(report.message, QStringLiteral("图片上传失败"));
        QCOMPARE(other.requestCount(), 0); // the photo never reached it
    }

    void tokenReplyWithoutToken()
    {
        m_service->setJsonReply(kToken, R"({"result":"success","expires":"3600"})");
        Report report;
        uploadAndWait(photos(1), report);
        QCOMPARE(report.successes, 1);
        const RecordedRequest upload = m_service->requestsTo(kUpload).value(0);
        // With no token in the reply, the token part is left out rather than sent empty, and the
        // upload still succeeds.
        QCOMPARE(upload.parts.size(), 2);
        QCOMPARE(upload.parts.at(0).name, QByteArray("key"));
        QCOMPARE(upload.parts.at(1).name, QByteArray("file"));
    }

    void photoWithoutImageFails()
    {
        QiniuFileList list = photos(2);
        // The second photo loses its image: the first uploads and keeps its address, then the
        // uploader fails without posting the second.
        list[1]->setTheImage(QImage());
        Report report;
        uploadAndWait(list, report);
        QCOMPARE(report.failures, 1);
        QCOMPARE(report.successes, 0);
        QCOMPARE(m_service->requestCount(kUpload), 1);
        QVERIFY(!list.at(0)->theImageUrl().isNull());
    }

    void goneContextHearsNothing()
    {
        auto *screen = new QObject;
        // The context object is scheduled for deletion on the first request, before any outcome
        // can arrive; once it is gone neither callback may run, yet the uploader must still delete
        // itself for the wait to end.
        connect(m_service.get(), &FakeService::requestReceived, screen, [screen] { screen->deleteLater(); });
        Report report;
        uploadAndWait(photos(2), report, screen);
        QCOMPARE(report.successes + report.failures, 0);
    }
};

REGISTER_TEST(QiniuUploaderTest);
#include "QiniuUploaderTest.moc"
