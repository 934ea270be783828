/*
 * Loads images by http or https address for views, through a memory cache, a disk cache of
 * downloaded bytes and one shared download per address. loadImage shows the placeholder, then
 * answers from the first source that has the image, or joins or starts a download. finishDownload
 * decodes the bytes, fills both caches and hands the one result to every waiter. Each view holds a
 * token that claimView renews on every request, so only its latest request reaches it. Addresses
 * that failed for lasting reasons are refused until RetryFailed. Both caches' memory part and that
 * list are dropped whenever the data folder changes.
 */
#include "ImageLoader.h"

#include "Network.h"
#include "NetworkTransfer.h"
#include "Paths.h"
#include "UiLogging.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPixmap>
#include <QSaveFile>

namespace {

// Costs are kilobytes of decoded pixels (costOf), so the memory cache holds about 96 MB before
// QCache evicts the least recently used images.
constexpr qint64 kMemoryCostLimitKb = 96 * 1024;
// The largest image read; a photo from a phone camera stays well below it.
constexpr qint64 kMaxImageBytes = 16 * 1024 * 1024;

// Errors after which the same address may well work a moment later: not remembered.
bool isTransient(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyTimeoutError:
        return true;
    default:
        return false;
    }
}

QImage decode(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Applies the orientation stored in the file, so photos appear upright.
    reader.setAutoTransform(true);
    return reader.read();
}

QString loggable(const QUrl &url)
{
    // Only scheme, host, port and path reach the log.
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

qint64 costOf(const QImage &image)
{
    // For example, a 1000 × 1000 image at 4 bytes a pixel is 4,000,000 bytes, a cost of 3906; an
    // image under 1 KB still costs 1.
    return qMax<qint64>(1, image.sizeInBytes() / 1024);
}

// A run kept in memory reads the disk cache and changes nothing in it.
bool diskCacheWritable()
{
    return Paths::inMemoryReason().isEmpty();
}

} // namespace

ImageLoader &ImageLoader::sharedLoader()
{
    static ImageLoader *loader = new ImageLoader; // lives as long as the program
    return *loader;
}

ImageLoader::ImageLoader()
{
    m_memory.setMaxCost(kMemoryCostLimitKb);
}

ImageLoader::~ImageLoader() = default;

void ImageLoader::setNetworkAccessManager(QNetworkAccessManager *manager)
{
    m_manager = manager;
}

QNetworkAccessManager *ImageLoader::manager()
{
    // A manager set through setNetworkAccessManager wins; otherwise the shared one from Network is
    // used.
    if (m_manager)
        return m_manager;
    return Network::accessManager();
}

// A new data folder is a new installation: nothing cached or failed carries over.
void ImageLoader::syncWithDataDir()
{
    const QString dir = Paths::dataDir();
    if (dir == m_dataDir)
        return;
    m_dataDir = dir;
    m_memory.clear();
    m_failed.clear();
}

QString ImageLoader::keyForUrl(const QUrl &url)
{
    // This one key names the memory entry, the failed-address entry, the download and, hashed, the
    // disk file.
    return url.toString(QUrl::FullyEncoded);
}

QString ImageLoader::diskFolder() const
{
    return Paths::caches() + QStringLiteral("/ImageCache");
}

QString ImageLoader::cachePathForKey(const QString &key) const
{
    // Hashing gives a fixed 64-character hex file name whatever the address holds, with no
    // character a path cannot take.
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex();
    return diskFolder() + QLatin1Char('/') + QString::fromLatin1(hash);
}

bool ImageLoader::diskImageExists(const QString &key) const
{
    return QFile::exists(cachePathForKey(key));
}

void ImageLoader::insertInMemory(const QString &key, const QImage &image)
{
    // QCache owns the copy and deletes it when it is evicted, replaced or removed.
    m_memory.insert(key, new QImage(image), costOf(image));
}

QImage ImageLoader::imageFromMemoryCache(const QString &key)
{
    syncWithDataDir();
    if (const QImage *image = m_memory.object(key))
        return *image;
    return {};
}

QImage ImageLoader::imageFromDiskCache(const QString &key)
{
    syncWithDataDir();
    QFile file(cachePathForKey(key));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QImage image = decode(file.readAll());
    if (image.isNull()) {
        // A damaged file is worth nothing: fetch the image afresh next time.
        file.close();
        if (diskCacheWritable())
            file.remove();
        return {};
    }
    insertInMemory(key, image);
    return image;
}

void ImageLoader::storeImage(const QImage &image, const QString &key, bool toDisk)
{
    syncWithDataDir();
    if (image.isNull() || key.isEmpty())
        return;
    const QImage *held = m_memory.object(key);
    // Equal cacheKeys mean the same image data, so storing the image just loaded neither replaces
    // the memory entry nor rewrites an existing file.
    const bool sameAsHeld = held && held->cacheKey() == image.cacheKey();
    if (!sameAsHeld)
        insertInMemory(key, image);
    if (!toDisk || !diskCacheWritable() || (sameAsHeld && diskImageExists(key)))
        return;
    QDir().mkpath(diskFolder());
    QSaveFile file(cachePathForKey(key));
    // Stored images are written as PNG, unlike downloads, whose bytes are kept as received;
    // QSaveFile commits only a complete file, so a failed write leaves any earlier file in place.
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
        qCWarning(lcPlatformUi) << "could not write an image to the disk cache";
}

void ImageLoader::removeImage(const QString &key)
{
    m_memory.remove(key);
    if (diskCacheWritable())
        QFile::remove(cachePathForKey(key));
}

void ImageLoader::clearMemory()
{
    m_memory.clear();
}

void ImageLoader::clearDisk()
{
    if (diskCacheWritable())
        QDir(diskFolder()).removeRecursively();
}

bool ImageLoader::isFailedUrl(const QUrl &url) const
{
    return m_failed.contains(keyForUrl(url));
}

void ImageLoader::clearFailedUrls()
{
    m_failed.clear();
}

void ImageLoader::setImage(QLabel *view, const QUrl &url, const QImage &placeholder, Options options,
                           Completion completion)
{
    QPointer<QLabel> label(view);
    loadImage(
        view, url, placeholder, options,
        [label](const QImage &image) {
            if (!label)
                return;
            label->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
        },
        std::move(completion));
}

quint64 ImageLoader::claimView(QObject *view, const QString &keepKey)
{
    // A null view gets token 0 and claims nothing.
    if (!view)
        return 0;
    dropWaitersOf(view, keepKey);
    // The destroyed connection is made only on a view's first claim; later claims find the view
    // already in m_viewTokens.
    if (!m_viewTokens.contains(view)) {
        connect(view, &QObject::destroyed, this, [this, view] {
            m_viewTokens.remove(view);
            dropWaitersOf(view);
        });
    }
    // Each token is larger than any before, so every earlier request of this view becomes stale in
    // isCurrent.
    const quint64 token = m_nextToken++;
    m_viewTokens.insert(view, token);
    return token;
}

void ImageLoader::cancelLoad(QObject *view)
{
    if (!view || !m_viewTokens.contains(view))
        return;
    m_viewTokens.insert(view, m_nextToken++); // no request carries this token
    dropWaitersOf(view);
}

// Takes the view's earlier request out of every download; a download nobody waits for
// any more is stopped, except the one of keepKey, which the view asks for again.
void ImageLoader::dropWaitersOf(QObject *view, const QString &keepKey)
{
    QStringList idle;
    for (auto it = m_downloads.begin(); it != m_downloads.end(); ++it) {
        auto &waiters = it->waiters;
        // Waiters without a view are never dropped here; waiters whose view is gone are swept
        // along.
        waiters.removeIf([view](const Waiter &w) { return w.hasView && (w.view.isNull() || w.view == view); });
        // keepKey's download stays even with no waiters left, as loadImage is about to append the
        // view's new waiter to it.
        if (waiters.isEmpty() && it.key() != keepKey)
            idle << it.key();
    }
    for (const QString &key : idle) {
        Download download = m_downloads.take(key);
        if (download.reply) {
            // Disconnecting the transfer first keeps its finished signal from reaching
            // finishDownload for a download already taken out.
            download.transfer->disconnect(this);
            download.reply->abort();
            download.reply->deleteLater();
        }
    }
}

bool ImageLoader::isCurrent(const Waiter &waiter) const
{
    // A request without a view is always current; one whose view is gone never is.
    if (!waiter.hasView)
        return true;
    if (waiter.view.isNull())
        return false;
    return m_viewTokens.value(waiter.view.data()) == waiter.token;
}

void ImageLoader::deliver(Waiter &waiter, const Result &result)
{
    if (!isCurrent(waiter))
        return;
    // The setter runs only on success, so a failure leaves the placeholder shown; completion runs
    // either way.
    if (result.ok() && waiter.setter)
        waiter.setter(result.image);
    if (waiter.completion)
        waiter.completion(result);
}

void ImageLoader::loadImage(QObject *view, const QUrl &url, const QImage &placeholder, Options options,
                            Setter setter, Completion completion)
{
    syncWithDataDir();
    Waiter waiter;
    waiter.hasView = view != nullptr;
    waiter.view = view;
    // A view filled again with the same address (a list refilling its cells every second)
    // keeps the download under way instead of starting it over.
    waiter.token = claimView(view, keyForUrl(url));
    waiter.setter = std::move(setter);
    waiter.completion = std::move(completion);

    // The placeholder is shown before any check, so even a refused address shows it.
    if (waiter.setter)
        waiter.setter(placeholder);

    Result result;
    result.url = url;
    const QString scheme = url.scheme().toLower();
    // Each refusal and each cache hit below delivers before loadImage returns.
    if (url.isEmpty()) {
        result.error = QStringLiteral("no image address");
        deliver(waiter, result);
        return;
    }
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty()) {
        qCDebug(lcPlatformUi) << "image address refused:" << loggable(url);
        result.error = QStringLiteral("only http and https image addresses are loaded");
        deliver(waiter, result);
        return;
    }

    const QString key = keyForUrl(url);
    // RetryFailed skips only this check; the key stays remembered until a later download succeeds.
    if (m_failed.contains(key) && !options.testFlag(RetryFailed)) {
        result.error = QStringLiteral("the image address failed before");
        deliver(waiter, result);
        return;
    }

    if (const QImage *image = m_memory.object(key)) {
        result.image = *image;
        result.cacheType = CacheType::Memory;
        deliver(waiter, result);
        return;
    }
    // A disk hit is also put into memory by imageFromDiskCache, so the next request finds it
    // there.
    const QImage fromDisk = imageFromDiskCache(key);
    if (!fromDisk.isNull()) {
        result.image = fromDisk;
        result.cacheType = CacheType::Disk;
        deliver(waiter, result);
        return;
    }

    auto existing = m_downloads.find(key);
    if (existing != m_downloads.end()) {
        // Joins the download already under way for this address; the waiter gets the same result
        // when it finishes.
        existing->waiters.append(std::move(waiter));
        return;
    }

    QNetworkRequest request(url);
    request.setTransferTimeout(kTimeoutMs);
    request.setRawHeader("Accept", "image/*");
    NetworkTransfer::prepare(request);
    Download download;
    download.url = url;
    download.reply = manager()->get(request);
    download.transfer = new NetworkTransfer(download.reply, kMaxImageBytes);
    download.waiters.append(std::move(waiter));
    // The lambda captures the key, not an iterator, and finishDownload looks it up again,
    // returning when dropWaitersOf has already taken the download out.
    connect(download.transfer, &NetworkTransfer::finished, this, [this, key] { finishDownload(key); });
    m_downloads.insert(key, std::move(download));
}

void ImageLoader::finishDownload(const QString &key)
{
    auto it = m_downloads.find(key);
    if (it == m_downloads.end())
        return;
    // Taken out of the map before delivering, so a completion that asks for the same address again
    // does not join this finished download.
    Download download = std::move(*it);
    m_downloads.erase(it);
    QNetworkReply *reply = download.reply;
    reply->deleteLater();

    Result result;
    result.url = download.url;
    // The status is 0 when the reply carries none; then only the network error and the transfer
    // decide.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    if (download.transfer->failure() != NetworkTransfer::Failure::None) {
        // Too large or sent elsewhere: the same address would do the same again.
        result.error = download.transfer->failureText();
        m_failed.insert(key);
        qCInfo(lcPlatformUi).noquote() << "image download failed:" << loggable(download.url) << result.error;
    } else if (error != QNetworkReply::NoError) {
        result.error = reply->errorString();
        if (!isTransient(error))
            m_failed.insert(key);
        qCInfo(lcPlatformUi) << "image download failed:" << loggable(download.url) << status;
    } else if (status != 0 && (status < 200 || status >= 300)) {
        result.error = QStringLiteral("image download answered HTTP %1").arg(status);
        m_failed.insert(key);
        qCInfo(lcPlatformUi) << "image download failed:" << loggable(download.url) << status;
    } else {
        const QByteArray bytes = download.transfer->body();
        result.image = decode(bytes);
        if (result.image.isNull()) {
            result.error = QStringLiteral("the image data could not be read");
            m_failed.insert(key);
            qCInfo(lcPlatformUi) << "image data not readable:" << loggable(download.url);
        } else {
            m_failed.remove(key);
            insertInMemory(key, result.image);
            if (diskCacheWritable()) {
                QDir().mkpath(diskFolder());
                QSaveFile file(cachePathForKey(key));
                // The bytes are written as received, not re-encoded, so the disk keeps the
                // server's format.
                if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
                    qCWarning(lcPlatformUi) << "could not write an image to the disk cache";
            }
        }
    }
    // Every waiter gets the same result; deliver skips those whose view has since made another
    // request or been destroyed.
    for (Waiter &waiter : download.waiters)
        deliver(waiter, result);
}
