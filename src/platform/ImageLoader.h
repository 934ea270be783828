#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <functional>

class NetworkTransfer;
class QLabel;
class QNetworkAccessManager;
class QNetworkReply;

// Server images into image views. A memory cache and a disk cache (Caches/ImageCache,
// one file per address, named by a hash of it), a placeholder shown at once, addresses
// that failed are remembered and not asked again unless the caller wants a retry, and
// for each view only its latest request counts: an earlier image that arrives late is
// never put on the view. Only http and https addresses are fetched; a download follows no
// redirect off its origin and reads at most 16 MiB. A run kept in memory (Paths::inMemoryReason())
// reads the disk cache and keeps what it loads in memory alone.
class ImageLoader final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImageLoader)
public:
    enum Option {
        NoOptions = 0x0,
        RetryFailed = 0x1, // fetch again an address that failed before
    };
    Q_DECLARE_FLAGS(Options, Option)

    enum class CacheType { None, Disk, Memory };

    struct Result
    {
        QImage image;          // null on failure
        QString error;         // empty on success
        CacheType cacheType = CacheType::None;
        QUrl url;
        bool ok() const { return !image.isNull() && error.isEmpty(); }
    };
    using Completion = std::function<void(const Result &)>;
    using Setter = std::function<void(const QImage &)>; // a null image clears the view

    static ImageLoader &sharedLoader();

    // Shows the placeholder (or nothing) in the label at once, then the image once loaded.
    // A cached image is shown, and the completion called, before this returns.
    void setImage(QLabel *view, const QUrl &url, const QImage &placeholder = {}, Options options = NoOptions,
                  Completion completion = {});
    // The same for any kind of view: the setter puts an image on it.
    void loadImage(QObject *view, const QUrl &url, const QImage &placeholder, Options options, Setter setter,
                   Completion completion = {});
    // Forgets the view's pending request; its image then stays as it is.
    void cancelLoad(QObject *view);

    // The shared store: images by key (the address text, see keyForUrl).
    static QString keyForUrl(const QUrl &url);
    void storeImage(const QImage &image, const QString &key, bool toDisk = true);
    QImage imageFromMemoryCache(const QString &key);
    QImage imageFromDiskCache(const QString &key); // also puts it in memory
    bool diskImageExists(const QString &key) const;
    QString cachePathForKey(const QString &key) const;
    void removeImage(const QString &key); // from memory and disk
    void clearMemory();
    void clearDisk();

    bool isFailedUrl(const QUrl &url) const;
    void clearFailedUrls();

    int downloadsInFlight() const { return int(m_downloads.size()); }

    // The app's one manager unless another is handed in.
    void setNetworkAccessManager(QNetworkAccessManager *manager);

    static constexpr int kTimeoutMs = 30000;

private:
    ImageLoader();
    ~ImageLoader() override;

    struct Waiter
    {
        QPointer<QObject> view;
        bool hasView = false;
        quint64 token = 0;
        Setter setter;
        Completion completion;
    };
    struct Download
    {
        QNetworkReply *reply = nullptr;
        NetworkTransfer *transfer = nullptr; // a child of the reply
        QUrl url;
        QList<Waiter> waiters;
    };

    void syncWithDataDir();
    QNetworkAccessManager *manager();
    quint64 claimView(QObject *view, const QString &keepKey = {});
    void dropWaitersOf(QObject *view, const QString &keepKey = {});
    void finishDownload(const QString &key);
    void deliver(Waiter &waiter, const Result &result);
    bool isCurrent(const Waiter &waiter) const;
    QString diskFolder() const;
    void insertInMemory(const QString &key, const QImage &image);

    QCache<QString, QImage> m_memory;
    QSet<QString> m_failed;
    QHash<QString, Download> m_downloads;  // by key
    QHash<QObject *, quint64> m_viewTokens; // the latest request of each view
    quint64 m_nextToken = 1;
    QString m_dataDir;
    QPointer<QNetworkAccessManager> m_manager;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ImageLoader::Options)
