/*
 * Drives the shared ImageLoader, and the ImageViewCache helpers built on it, against a FakeService
 * started anew for each test. Each load hands the loader a QLabel, an address, an optional
 * placeholder, options and a completion; the tests then look at the label's pixmap, the
 * completion's Result and the service's request counts. Before each test, init points the
 * base-address setting at the fake service, so relative paths reach it. After each test, cleanup
 * waits until no download is in flight before it destroys the service and the environment. The
 * tests cover cache hits from memory and from disk, shared downloads, marks left on failed
 * addresses, rejected schemes, superseded and cancelled loads, and redirect and size limits.
 */
#include "FakeService.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "extensions/ImageViewCache.h"
#include "network/AppConfig.h"
#include "platform/ImageLoader.h"
#include "platform/Settings.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

// Encodes a solid image as real PNG bytes in memory through a QBuffer, so the fake service serves
// data that decodes. The default size is 4 × 4.
QByteArray pngOf(const QColor &color, const QSize &size = QSize(4, 4))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// delayMs holds the answer back. Tests that need two requests to overlap, or a view to change
// while a download is still running, depend on that delay.
ScriptedReply imageReply(const QColor &color, int delayMs = 0)
{
    ScriptedReply reply;
    reply.body = pngOf(color);
    reply.contentType = "image/png";
    reply.delayMs = delayMs;
    return reply;
}

// Every served image is one solid colour, so the top-left pixel tells which image a label shows.
// With no pixmap the result is an invalid QColor, and it equals none of the expected colours.
QColor shownColor(const QLabel &label)
{
    const QPixmap pixmap = label.pixmap();
    if (pixmap.isNull())
        return {};
    return pixmap.toImage().pixelColor(0, 0);
}

// Waits until the completion of one load has run.
struct Done
{
    // Only the completion sets this flag. Reading it right after setImage returns shows whether
    // the load finished synchronously, as it does for cache hits and refusals.
    bool called = false;
    ImageLoader::Result result;
    // The lambda captures this and copies the Result into that same Done object.
    ImageLoader::Completion callback()
    {
        return [this](const ImageLoader::Result &r) {
            called = true;
            result = r;
        };
    }
    // qWaitFor keeps the event loop running until the completion has run or 5000 ms have passed.
    // It returns false on timeout, so the caller's QVERIFY fails.
    bool wait() { return QTest::qWaitFor([this] { return called; }, 5000); }
};

} // namespace

class ImageLoaderTest : public QObject
{
    Q_OBJECT

private:
    // Both are held by pointer so that init and cleanup can build them before each test and
    // destroy them after it, in a fixed order.
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<FakeService> service;
    ImageLoader &loader() { return ImageLoader::sharedLoader(); }
    // The paths the tests pass have no leading slash, so the separator has to come from the end of
    // the base address.
    QUrl address(const QString &path) const { return QUrl(service->baseUrl() + path); }

private Q_SLOTS:
    void init()
    {
        // Qt Test calls init before every test function, so each test has its own environment and
        // its own fake service.
        env = std::make_unique<TestEnvironment>();
        service = std::make_unique<FakeService>();
        QVERIFY(service->start());
        // The override points the app's base address at this service. ImageViewCache resolves
        // relative paths against that base address, as the relative-path tests show.
        Settings::setOverride(QString::fromLatin1(AppConfig::kBaseUrl), service->baseUrl());
    }

    void cleanup()
    {
        // Loads still waiting for this service must not outlive it.
        QTRY_COMPARE(loader().downloadsInFlight(), 0);
        // The service goes first and the environment last, once the wait above has returned.
        service.reset();
        env.reset();
    }

    void aCachedImageIsServedWithoutASecondRequest()
    {
        service->setReply(QStringLiteral("img/a.png"), imageReply(Qt::red));
        QLabel first;
        Done done;
        loader().setImage(&first, address(QStringLiteral("img/a.png")), {}, ImageLoader::NoOptions, done.callback());
        QVERIFY(done.wait());
        QVERIFY(done.result.ok());
        // CacheType None marks a result that came from the network.
        QCOMPARE(done.result.cacheType, ImageLoader::CacheType::None);
        QCOMPARE(shownColor(first), QColor(Qt::red));

        // From memory: at once, before the call returns.
        QLabel second;
        Done fromMemory;
        // The memory hit completes inside setImage, so the completion is checked without waiting.
        loader().setImage(&second, address(QStringLiteral("img/a.png")), {}, ImageLoader::NoOptions,
                          fromMemory.callback());
        QVERIFY(fromMemory.called);
        QCOMPARE(fromMemory.result.cacheType, ImageLoader::CacheType::Memory);
        QCOMPARE(shownColor(second), QColor(Qt::red));

        // From disk once memory is gone.
        loader().clearMemory();
        QLabel third;
        Done fromDisk;
        loader().setImage(&third, address(QStringLiteral("img/a.png")), {}, ImageLoader::NoOptions,
                          fromDisk.callback());
        QVERIFY(fromDisk.called);
        QCOMPARE(fromDisk.result.cacheType, ImageLoader::CacheType::Disk);
        QCOMPARE(shownColor(third), QColor(Qt::red));

        QCOMPARE(service->requestCount(QStringLiteral("img/a.png")), 1);
    }

    void twoViewsAskingAtOnceShareOneDownload()
    {
        // The 50 ms delay keeps the first download running when the second label asks. The single
        // request shows the two labels shared it.
        service->setReply(QStringLiteral("img/shared.png"), imageReply(Qt::blue, 50));
        QLabel one;
        QLabel two;
        Done a;
        Done b;
        loader().setImage(&one, address(QStringLiteral("img/shared.png")), {}, ImageLoader::NoOptions, a.callback());
        loader().setImage(&two, address(QStringLiteral("img/shared.png")), {}, ImageLoader::NoOptions, b.callback());
        QVERIFY(a.wait());
        QVERIFY(b.wait());
        QCOMPARE(shownColor(one), QColor(Qt::blue));
        QCOMPARE(shownColor(two), QColor(Qt::blue));
        QCOMPARE(service->requestCount(QStringLiteral("img/shared.png")), 1);
    }

    void diskFilesAreNamedByAHashOfTheAddress()
    {
        service->setReply(QStringLiteral("img/name.png"), imageReply(Qt::green));
        QLabel label;
        Done done;
        loader().setImage(&label, address(QStringLiteral("img/name.png")), {}, ImageLoader::NoOptions,
                          done.callback());
        QVERIFY(done.wait());
        const QString key = ImageLoader::keyForUrl(address(QStringLiteral("img/name.png")));
        // The file lies under the environment's data directory, and its name reveals nothing of
        // the path.
        const QString path = loader().cachePathForKey(key);
        QVERIFY(QFile::exists(path));
        QVERIFY(path.startsWith(env->dataDir()));
        QVERIFY(!QFileInfo(path).fileName().contains(QStringLiteral("name")));
        QCOMPARE(QFileInfo(path).fileName().size(), 64); // hex SHA-256
    }

    void failedAddressesAreNotAskedAgainUnlessRetried_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::newRow("not found") << 404 << QByteArray("{}") << QByteArray("application/json");
        QTest::newRow("server error") << 500 << QByteArray("oops") << QByteArray("text/plain");
        // These two rows answer 200 with a PNG content type, yet one body is HTML and the other is
        // empty. The loader has to decode the body before it counts a load as a success.
        QTest::newRow("not an image") << 200 << QByteArray("<html>no</html>") << QByteArray("image/png");
        QTest::newRow("empty body") << 200 << QByteArray() << QByteArray("image/png");
    }

    void failedAddressesAreNotAskedAgainUnlessRetried()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        const QString path = QStringLiteral("img/broken.png");
        // The four fields are given in order: status, body, content type, delay.
        service->setReply(path, ScriptedReply{status, body, contentType, 0});

        QImage placeholder(2, 2, QImage::Format_ARGB32);
        placeholder.fill(Qt::yellow);
        QLabel label;
        Done first;
        loader().setImage(&label, address(path), placeholder, ImageLoader::NoOptions, first.callback());
        QVERIFY(first.wait());
        QVERIFY(!first.result.ok());
        QVERIFY(!first.result.error.isEmpty());
        // On failure the label keeps the placeholder, and the address is marked as failed.
        QCOMPARE(shownColor(label), QColor(Qt::yellow)); // the placeholder stays
        QVERIFY(loader().isFailedUrl(address(path)));
        QCOMPARE(service->requestCount(path), 1);

        Done again;
        // A marked address is refused inside setImage, without a new request.
        loader().setImage(&label, address(path), placeholder, ImageLoader::NoOptions, again.callback());
        QVERIFY(again.called); // refused at once
        QVERIFY(!again.result.ok());
        QCOMPARE(service->requestCount(path), 1);

        // Asked to retry: a second request, and a good answer clears the mark.
        service->setReply(path, imageReply(Qt::magenta));
        Done retried;
        // RetryFailed skips the refusal. The good answer yields a second request, shows the image
        // and clears the mark.
        loader().setImage(&label, address(path), placeholder, ImageLoader::RetryFailed, retried.callback());
        QVERIFY(retried.wait());
        QVERIFY(retried.result.ok());
        QCOMPARE(service->requestCount(path), 2);
        QCOMPARE(shownColor(label), QColor(Qt::magenta));
        QVERIFY(!loader().isFailedUrl(address(path)));
    }

    void onlyHttpAndHttpsAddressesAreFetched_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd");
        QTest::newRow("qrc") << QStringLiteral("qrc:/images/success.png");
        QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/a.png");
        QTest::newRow("data") << QStringLiteral("data:image/png;base64,AAAA");
        QTest::newRow("relative") << QStringLiteral("img/a.png");
        QTest::newRow("empty") << QString();
    }

    void onlyHttpAndHttpsAddressesAreFetched()
    {
        QFETCH(QString, address);
        QImage placeholder(2, 2, QImage::Format_ARGB32);
        placeholder.fill(Qt::cyan);
        QLabel label;
        Done done;
        // Every address in the data rows is refused at once. The label shows the placeholder,
        // nothing goes into flight, and the service gets no request of any kind.
        loader().setImage(&label, QUrl(address), placeholder, ImageLoader::NoOptions, done.callback());
        QVERIFY(done.called);
        QVERIFY(!done.result.ok());
        QCOMPARE(shownColor(label), QColor(Qt::cyan));
        QCOMPARE(loader().downloadsInFlight(), 0);
        QCOMPARE(service->requestCount(), 0);
    }

    void theLastRequestOfAViewWins()
    {
        service->setReply(QStringLiteral("img/slow.png"), imageReply(Qt::red, 300));
        service->setReply(QStringLiteral("img/fast.png"), imageReply(Qt::green));
        service->setReply(QStringLiteral("img/other.png"), imageReply(Qt::blue, 300));
        QLabel label;
        QLabel bystander;
        Done slow;
        Done fast;
        Done other;
        // This sequence runs as follows. The label asks for the slow image (300 ms), sameSlow asks
        // for the same address, then the label switches to the fast one and the bystander asks for
        // another slow image. The fast image arrives first.
        loader().setImage(&label, address(QStringLiteral("img/slow.png")), {}, ImageLoader::NoOptions,
                          slow.callback());
        // Another view asks for the same slow address: its download must go on.
        QLabel sameSlow;
        Done sameSlowDone;
        loader().setImage(&sameSlow, address(QStringLiteral("img/slow.png")), {}, ImageLoader::NoOptions,
                          sameSlowDone.callback());
        loader().setImage(&label, address(QStringLiteral("img/fast.png")), {}, ImageLoader::NoOptions,
                          fast.callback());
        loader().setImage(&bystander, address(QStringLiteral("img/other.png")), {}, ImageLoader::NoOptions,
                          other.callback());
        QVERIFY(fast.wait());
        // Waiting here lets the slow image arrive before the label is checked. The label still
        // shows green, which shows that the superseded request neither repaints the label nor
        // cancels sameSlow's download.
        QVERIFY(sameSlowDone.wait());
        QVERIFY(other.wait());
        QCOMPARE(shownColor(label), QColor(Qt::green));
        QCOMPARE(shownColor(sameSlow), QColor(Qt::red));
        QCOMPARE(shownColor(bystander), QColor(Qt::blue));
        QVERIFY(!slow.called); // superseded: its completion never runs
    }

    void aViewAskingAgainForTheSameAddressKeepsItsDownload()
    {
        // A list that refills its cells every second asks again before a slow image has come.
        const QString path = QStringLiteral("img/again.png");
        service->setReply(path, imageReply(Qt::red, 300));
        QLabel label;
        Done first;
        loader().setImage(&label, address(path), {}, ImageLoader::NoOptions, first.callback());
        // Waiting until the request has reached the service makes sure the second call finds the
        // download already running.
        QVERIFY(service->waitForRequests(1));
        Done second;
        loader().setImage(&label, address(path), {}, ImageLoader::NoOptions, second.callback());
        // The download is reused rather than restarted: one in flight, and one request in the end.
        QCOMPARE(loader().downloadsInFlight(), 1);
        QVERIFY(second.wait());
        QVERIFY(second.result.ok());
        QVERIFY(!first.called); // only the latest request of the view reports
        QCOMPARE(shownColor(label), QColor(Qt::red));
        QCOMPARE(service->requestCount(path), 1);
    }

    void aLateImageNeverReachesADeletedView()
    {
        service->setReply(QStringLiteral("img/late.png"), imageReply(Qt::red, 100));
        auto *label = new QLabel;
        Done done;
        loader().setImage(label, address(QStringLiteral("img/late.png")), {}, ImageLoader::NoOptions,
                          done.callback());
        QVERIFY(service->waitForRequests(1));
        // Deleting the label mid-download drops the in-flight count to zero straight away.
        delete label;
        QCOMPARE(loader().downloadsInFlight(), 0); // nobody waits: the download is stopped
        // These two waits outlast the delayed answer and the end of its transfer, so a late
        // completion would have run by now.
        QVERIFY(service->waitForDelayedReplies());  // past the moment the image would have come
        QVERIFY(FakeService::waitForTransfersToEnd());
        QVERIFY(!done.called);
    }

    void cancelLoadKeepsTheViewAsItIs()
    {
        service->setReply(QStringLiteral("img/cancel.png"), imageReply(Qt::red, 100));
        QImage placeholder(2, 2, QImage::Format_ARGB32);
        placeholder.fill(Qt::gray);
        QLabel label;
        Done done;
        loader().setImage(&label, address(QStringLiteral("img/cancel.png")), placeholder, ImageLoader::NoOptions,
                          done.callback());
        // A cancelled load runs no completion, leaves the placeholder in place and does not mark
        // the address as failed.
        loader().cancelLoad(&label);
        QTRY_COMPARE(loader().downloadsInFlight(), 0);
        QVERIFY(!done.called);
        QCOMPARE(shownColor(label), QColor(Qt::gray));
        QVERIFY(!loader().isFailedUrl(address(QStringLiteral("img/cancel.png"))));
    }

    void aDamagedDiskFileIsFetchedAfresh()
    {
        const QString path = QStringLiteral("img/damaged.png");
        service->setReply(path, imageReply(Qt::red));
        const QString key = ImageLoader::keyForUrl(address(path));
        // A file that cannot be decoded is written at the cache path before the first load. The
        // loader must fetch the image again, with one request, and not show that file.
        QDir().mkpath(QFileInfo(loader().cachePathForKey(key)).path());
        QFile file(loader().cachePathForKey(key));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        file.close();

        QLabel label;
        Done done;
        loader().setImage(&label, address(path), {}, ImageLoader::NoOptions, done.callback());
        QVERIFY(done.wait());
        QVERIFY(done.result.ok());
        QCOMPARE(service->requestCount(path), 1);
        QCOMPARE(shownColor(label), QColor(Qt::red));
    }

    // The server-image helpers of the views, on top of the loader.

    void downloadsStayOnTheirOriginAndUnderTheCap_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("loads");
        QTest::newRow("redirect to another port") << QStringLiteral("elsewhere") << false;
        QTest::newRow("redirect on the same origin") << QStringLiteral("same") << true;
        QTest::newRow("endless body") << QStringLiteral("endless") << false;
    }
    void downloadsStayOnTheirOriginAndUnderTheCap()
    {
        QFETCH(QString, kind);
        QFETCH(bool, loads);
        // A second service on its own port stands in for another origin. Its request count must
        // stay at zero in every row.
        FakeService other;
        QVERIFY(other.start());
        other.setReply(QStringLiteral("img/x.png"), imageReply(Qt::blue));
        service->setReply(QStringLiteral("img/moved.png"), imageReply(Qt::blue));
        if (kind == QLatin1String("elsewhere")) {
            service->setReply(QStringLiteral("img/x.png"),
                              ScriptedReply::redirect(302, other.baseUrl() + QStringLiteral("img/x.png")));
        } else if (kind == QLatin1String("same")) {
            service->setReply(QStringLiteral("img/x.png"),
                              ScriptedReply::redirect(302, service->baseUrl() + QStringLiteral("img/moved.png")));
        } else {
            ScriptedReply endless = imageReply(Qt::blue);
            // The endless row streams 256 × 1024 × 1024 = 268,435,456 bytes. The load has to fail,
            // and the check below requires the service to have written under 64 MiB.
            endless.streamBytes = qint64(256) * 1024 * 1024;
            service->setReply(QStringLiteral("img/x.png"), endless);
        }
        QLabel label;
        Done done;
        loader().setImage(&label, address(QStringLiteral("img/x.png")), {}, ImageLoader::NoOptions, done.callback());
        // Reading up to the cap takes 12 s in the sanitized build on a loaded machine: wait long.
        QVERIFY(QTest::qWaitFor([&] { return done.called; }, 120000));
        QCOMPARE(done.result.ok(), loads);
        QCOMPARE(other.requestCount(), 0);
        if (loads)
            QCOMPARE(shownColor(label), QColor(Qt::blue));
        else
            QVERIFY(service->bodyBytesWritten() < 64 * 1024 * 1024);
    }

    void imageCacheResolvesRelativePathsAgainstTheBaseAddress_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("requested");
        QTest::newRow("relative") << QStringLiteral("upload/head.png") << QStringLiteral("upload/head.png");
        QTest::newRow("full") << QStringLiteral("%1upload/full.png") << QStringLiteral("upload/full.png");
        QTest::newRow("chinese") << QStringLiteral("upload/头像.png") << QStringLiteral("upload/头像.png");
    }

    void imageCacheResolvesRelativePathsAgainstTheBaseAddress()
    {
        QFETCH(QString, given);
        QFETCH(QString, requested);
        // The full-address row fills the service's base address into %1. The request the service
        // records must match the relative path in every row, including the non-ASCII one.
        if (given.contains(QLatin1String("%1")))
            given = given.arg(service->baseUrl());
        service->setReply(requested, imageReply(Qt::darkGreen));
        QLabel label;
        // With no placeholder given, the image arrives asynchronously, hence the QTRY_COMPARE
        // below.
        ImageViewCache::imageCache(&label, given);
        QVERIFY(service->waitForRequests(1));
        QCOMPARE(service->requests().first().path, requested);
        QTRY_COMPARE(shownColor(label), QColor(Qt::darkGreen));
    }

    void imageCacheWithoutAPathShowsOnlyThePlaceholder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("null") << QString();
        QTest::newRow("empty") << QStringLiteral("");
        QTest::newRow("blank") << QStringLiteral("  ");
        // Only slashes and blanks: completed, they would name the service's root.
        QTest::newRow("slash") << QStringLiteral("/");
        QTest::newRow("two slashes") << QStringLiteral("//");
        QTest::newRow("slash in blanks") << QStringLiteral(" / ");
        QTest::newRow("slashes, tab and line break") << QStringLiteral("/\t/ \n/");
        // Paths that resolve to the root or the files folder themselves: a listing or a
        // page, never an image.
        QTest::newRow("dot slash") << QStringLiteral("./");
        QTest::newRow("slash dot slash") << QStringLiteral("/./");
        QTest::newRow("dot") << QStringLiteral(".");
        QTest::newRow("dot dot") << QStringLiteral("../");
        QTest::newRow("escaped dot") << QStringLiteral("%2E/");
        QTest::newRow("question mark") << QStringLiteral("?");
        QTest::newRow("query alone") << QStringLiteral("?size=200");
        QTest::newRow("hash") << QStringLiteral("#");
        QTest::newRow("the root in full") << QStringLiteral("%1");
        QTest::newRow("files folder") << QStringLiteral("files/");
        QTest::newRow("files folder without its slash") << QStringLiteral("files");
        QTest::newRow("files folder, dot and query") << QStringLiteral("/files//./?x=1");
        QTest::newRow("files folder up and back") << QStringLiteral("files/a/../");
        QTest::newRow("files folder in full") << QStringLiteral("%1files/");
    }
    void imageCacheWithoutAPathShowsOnlyThePlaceholder()
    {
        QFETCH(QString, path);
        if (path.contains(QLatin1String("%1")))
            path = path.arg(service->baseUrl());
        // The download address is set to the service's files/ folder, so the files-folder rows
        // resolve to that folder itself.
        Settings::setOverride(QString::fromLatin1(AppConfig::kDownloadUrl), service->baseUrl() + QStringLiteral("files/"));
        QImage placeholder(2, 2, QImage::Format_ARGB32);
        placeholder.fill(Qt::darkYellow);
        // A reused cell: the image its previous row asked for never replaces the placeholder.
        service->setReply(QStringLiteral("img/previous.png"), imageReply(Qt::red, 100));
        QLabel label;
        ImageViewCache::imageCache(&label, QStringLiteral("img/previous.png"), placeholder);
        // The second call has to supersede the first, and the label keeps the dark yellow
        // placeholder.
        ImageViewCache::imageCache(&label, path, placeholder);
        QCOMPARE(shownColor(label), QColor(Qt::darkYellow));
        QLabel plain;
        plain.setPixmap(QPixmap::fromImage(placeholder));
        // Without a placeholder, an unusable path empties the label.
        ImageViewCache::imageCache(&plain, path);
        QVERIFY(plain.pixmap().isNull()); // no placeholder: the view is emptied
        // The check is repeated once every download has ended, so the delayed red image had its
        // chance to arrive and was dropped.
        QTRY_COMPARE(loader().downloadsInFlight(), 0);
        QCOMPARE(shownColor(label), QColor(Qt::darkYellow));
        // Only the superseded image may have been asked for; never the bare base address.
        for (const auto &request : service->requests())
            QCOMPARE(request.path, QStringLiteral("img/previous.png"));
    }

    void onlyThePlaceholderFormsRetryFailedAddresses()
    {
        const QString path = QStringLiteral("upload/missing.png");
        service->setJsonReply(path, "{}", 404);
        QLabel label;
        // The 404 answer marks the address as failed.
        ImageViewCache::imageCache(&label, path);
        QVERIFY(service->waitForRequests(1));
        QTRY_VERIFY(loader().isFailedUrl(address(path)));

        // These two calls, imageCache with a path alone and imageURL with a null QImage, respect
        // the failed mark and send no request.
        ImageViewCache::imageCache(&label, path);
        ImageViewCache::imageURL(&label, address(path).toString(), QImage());
        QCOMPARE(service->requestCount(path), 1);

        // The forms that take an explicit placeholder, an empty QImage here and a named image
        // below, retry the address. Waiting for no download in flight keeps the third call from
        // joining the second's download.
        ImageViewCache::imageCache(&label, path, QImage());
        QVERIFY(service->waitForRequests(2));
        QTRY_COMPARE(loader().downloadsInFlight(), 0);
        ImageViewCache::imageCache(&label, path, QStringLiteral("success.png"));
        QVERIFY(service->waitForRequests(3));
    }

    void anImageShownFromMemoryIsWrittenToDiskAgain()
    {
        const QString path = QStringLiteral("upload/again.png");
        service->setReply(path, imageReply(Qt::red));
        QLabel label;
        ImageViewCache::imageCache(&label, path);
        QTRY_COMPARE(shownColor(label), QColor(Qt::red));
        const QString file = loader().cachePathForKey(ImageLoader::keyForUrl(address(path)));
        QVERIFY(QFile::exists(file));

        // With its disk file removed, the image is still served from memory. imageCache then
        // writes the file again, still without a second request.
        QVERIFY(QFile::remove(file));
        QLabel second;
        ImageViewCache::imageCache(&second, path);
        QCOMPARE(shownColor(second), QColor(Qt::red)); // from memory, at once
        QVERIFY(QFile::exists(file));
        QCOMPARE(service->requestCount(path), 1);
    }

    void imageUrlStoresNothingBeyondTheLoader()
    {
        const QString path = QStringLiteral("upload/url.png");
        service->setReply(path, imageReply(Qt::red));
        QLabel label;
        ImageViewCache::imageURL(&label, address(path).toString(), QStringLiteral("success.png"));
        QTRY_COMPARE(shownColor(label), QColor(Qt::red));
        const QString file = loader().cachePathForKey(ImageLoader::keyForUrl(address(path)));
        // Unlike imageCache, imageURL shows the memory copy but does not recreate the removed disk
        // file.
        QVERIFY(QFile::remove(file));
        QLabel second;
        ImageViewCache::imageURL(&second, address(path).toString(), QStringLiteral("success.png"));
        QCOMPARE(shownColor(second), QColor(Qt::red));
        QVERIFY(!QFile::exists(file));
    }
};

REGISTER_TEST(ImageLoaderTest);
#include "ImageLoaderTest.moc"
