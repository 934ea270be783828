/*
 * Presents a folder tree as a photo library. The root is the configured setting or else the user's
 * Pictures folder; each readable subfolder is a group, and each image file in it, matched by
 * extension, is an asset. Pictures are read through boundedDecode, which refuses cut-short JPEGs
 * and full decodes above kMaxDecodePixels. Square thumbnails go into one process-wide cache keyed
 * by path and modification time and guarded by a single mutex. startWatching watches the root and
 * its immediate subfolders; a burst of changes is folded into one rewatch and one posted
 * notification.
 */
#include "PhotoLibrary.h"

#include "NotificationCenter.h"
#include "Settings.h"
#include "UiLogging.h"

#include <QCache>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QTimer>
#include <functional>

namespace {

const QStringList &imageNameFilters()
{
    static const QStringList filters{QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.png"),
                                     QStringLiteral("*.gif"), QStringLiteral("*.bmp"),  QStringLiteral("*.webp")};
    return filters;
}

QMutex &cacheMutex()
{
    static QMutex mutex;
    return mutex;
}

QCache<QString, QImage> &thumbnailCache()
{
    // The cost unit is kilobytes, so the cache holds about 64 MiB of thumbnails; insert passes
    // each image's size in KiB as its cost.
    static QCache<QString, QImage> cache(64 * 1024); // kilobytes
    return cache;
}

// A JPEG without its end marker was cut short: the decoder would fill the rest with grey.
bool isCutShortJpeg(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened, or that has fewer than 4 bytes, counts as cut short, so
    // boundedDecode gives an empty image for it.
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const qint64 size = file.size();
    if (size < 4)
        return true;
    // Only the last 64 bytes are searched for the end marker, so a little trailing data after the
    // marker is still accepted.
    const qint64 tail = qMin<qint64>(size, 64);
    file.seek(size - tail);
    return !file.read(tail).contains(QByteArrayLiteral("\xFF\xD9"));
}

// Reads the upright picture at the size `want` gives for its stored size, through the
// format's scaling decoder when it has one; never decodes more than kMaxDecodePixels.
QImage boundedDecode(const QString &path, const std::function<QSize(const QSize &)> &want)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (!stored.isValid() || stored.isEmpty())
        return {};
    const QByteArray format = reader.format();
    if ((format == "jpeg" || format == "jpg") && isCutShortJpeg(path))
        return {};
    // The target never exceeds the stored size and never drops below 1×1, so a `want` that returns
    // a larger or empty size cannot upscale or ask for nothing.
    const QSize target = want(stored).boundedTo(stored).expandedTo(QSize(1, 1));
    // Only the JPEG decoder scales while it decodes; the others decode in full first.
    const bool scalesWhileDecoding = format == "jpeg" || format == "jpg";
    const qint64 storedPixels = qint64(stored.width()) * stored.height();
    // A scaled JPEG decode is allowed whatever the stored size. A full decode is refused above
    // kMaxDecodePixels, and that includes a JPEG whose target equals its stored size.
    if (target != stored && scalesWhileDecoding)
        reader.setScaledSize(target);
    else if (storedPixels > PhotoLibrary::kMaxDecodePixels)
        return {};
    QImage image = reader.read();
    if (image.isNull())
        return {};
    return image;
}

} // namespace

PhotoLibrary &PhotoLibrary::sharedLibrary()
{
    // Created on first use and never deleted.
    static PhotoLibrary *library = new PhotoLibrary;
    return *library;
}

PhotoLibrary::PhotoLibrary() = default;
PhotoLibrary::~PhotoLibrary() = default;

QString PhotoLibrary::rootPath()
{
    const QString configured = Settings::string(QLatin1String(RootSettingKey));
    if (!configured.isEmpty())
        return QDir::cleanPath(configured);
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

PhotoLibrary::AuthorizationStatus PhotoLibrary::authorizationStatus()
{
    const QFileInfo root(rootPath());
    // A missing root counts as Authorized. Only an existing root that is not a readable,
    // searchable directory is Denied.
    if (root.exists() && (!root.isDir() || !root.isReadable() || !root.isExecutable()))
        return AuthorizationStatus::Denied;
    return AuthorizationStatus::Authorized;
}

bool PhotoLibrary::isSourceTypeAvailable(SourceType sourceType)
{
    return sourceType != SourceType::Camera;
}

QList<PhotoLibrary::Group> PhotoLibrary::groups(Error *error)
{
    if (error)
        *error = Error();
    const QString root = rootPath();
    const QFileInfo info(root);
    // An existing non-directory root is Denied too, so this branch gives AccessDenied for it, and
    // EnumerationFailed below is reached only when the root does not exist.
    if (info.exists() && authorizationStatus() == AuthorizationStatus::Denied) {
        if (error) {
            error->code = Error::Code::AccessDenied;
            error->localizedDescription = QStringLiteral("The photo library folder %1 cannot be read.").arg(root);
            error->localizedRecoverySuggestion = QStringLiteral("Allow reading the folder.");
        }
        return {};
    }
    if (!info.exists() || !info.isDir()) {
        if (error) {
            error->code = Error::Code::EnumerationFailed;
            error->localizedDescription = QStringLiteral("The photo library folder %1 does not exist.").arg(root);
            error->localizedRecoverySuggestion = QStringLiteral("Set photoLibraryRoot to a folder of albums.");
        }
        return {};
    }
    QList<Group> result;
    const QDir dir(root);
    const QFileInfoList folders =
        dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &folder : folders) {
        Group group;
        group.name = folder.fileName();
        group.path = folder.absoluteFilePath();
        // The saved-photos group is found by an exact, case-sensitive name match; every other
        // folder is an album.
        group.type = group.name == QLatin1String(kSavedPhotosFolder) ? GroupSavedPhotos : GroupAlbum;
        group.assetPaths = assetPaths(group.path);
        result.append(group);
    }
    return result;
}

QStringList PhotoLibrary::assetPaths(const QString &groupPath)
{
    const QDir dir(groupPath);
    if (!dir.exists())
        return {};
    QStringList paths;
    const QStringList names =
        dir.entryList(imageNameFilters(), QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    paths.reserve(names.size());
    for (const QString &name : names)
        paths.append(dir.filePath(name));
    return paths;
}

QSize PhotoLibrary::pixelSize(const QString &assetPath)
{
    return QImageReader(assetPath).size();
}

QImage PhotoLibrary::thumbnail(const QString &assetPath)
{
    const QFileInfo info(assetPath);
    if (!info.isFile())
        return {};
    // The key carries the modification time in milliseconds, so an edited file gets a new entry,
    // and its stale entry stays until the cache evicts it.
    const QString key = assetPath + QLatin1Char('|') + QString::number(info.lastModified().toMSecsSinceEpoch());
    {
        QMutexLocker lock(&cacheMutex());
        if (const QImage *cached = thumbnailCache().object(key))
            return *cached;
    }
    const int side = kThumbnailSide;
    // The factor brings the shorter edge down to the side, and qMax keeps both edges at least the
    // side despite rounding. For a side of 100, a 4000×3000 picture gives a factor of 1/30 and a
    // request of 133×100. A picture whose shorter edge is already at most the side is decoded at
    // its stored size.
    QImage image = boundedDecode(assetPath, [side](const QSize &stored) {
        const double factor = double(side) / qMax(1, qMin(stored.width(), stored.height()));
        return factor >= 1 ? stored
                           : QSize(qMax(side, qRound(stored.width() * factor)), qMax(side, qRound(stored.height() * factor)));
    });
    if (image.isNull())
        return {};
    // The image is centre-cropped to a square of its shorter edge and then scaled to side×side,
    // which enlarges small pictures. Because the crop is square, IgnoreAspectRatio does not
    // distort it.
    const int shorter = qMin(image.width(), image.height());
    QRect square(0, 0, shorter, shorter);
    square.moveCenter(image.rect().center());
    image = image.copy(square).scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image = image.convertToFormat(QImage::Format_RGB32);
    QMutexLocker lock(&cacheMutex());
    // QCache takes ownership of the new image. The cost is at least 1 so that tiny thumbnails
    // still count against the limit.
    thumbnailCache().insert(key, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes() / 1024));
    return image;
}

QImage PhotoLibrary::posterImage(const Group &group)
{
    // The poster is the last asset in case-insensitive name order.
    return group.assetPaths.isEmpty() ? QImage() : thumbnail(group.assetPaths.last());
}

QImage PhotoLibrary::imageWithMaxPixelSize(const QString &assetPath, int maxPixelSize)
{
    if (maxPixelSize < 1)
        return {};
    // The picture is fitted inside a maxPixelSize square without upscaling: 4000×3000 with 1000
    // asks for 1000×750, while 800×600 stays 800×600.
    QImage image = boundedDecode(assetPath, [maxPixelSize](const QSize &stored) {
        return stored.scaled(QSize(maxPixelSize, maxPixelSize), Qt::KeepAspectRatio).boundedTo(stored);
    });
    if (image.isNull())
        return {};
    // Non-JPEG formats decode at full size, so this second scale is what keeps them within the
    // bound.
    if (image.width() > maxPixelSize || image.height() > maxPixelSize)
        image = image.scaled(maxPixelSize, maxPixelSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

void PhotoLibrary::clearCache()
{
    QMutexLocker lock(&cacheMutex());
    thumbnailCache().clear();
}

void PhotoLibrary::startWatching()
{
    // The watcher and the timer are made once, parented to the library, so a repeated call only
    // checks the root.
    if (!m_watcher) {
        m_watcher = new QFileSystemWatcher(this);
        m_debounce = new QTimer(this);
        m_debounce->setSingleShot(true);
        m_debounce->setInterval(150);
        connect(m_debounce, &QTimer::timeout, this, [this] {
            rewatch();
            notifyChanged();
        });
        // Each change restarts the single-shot timer, so a burst of changes leads to one rewatch
        // and one notification, 150 ms after the last change.
        const auto changed = [this](const QString &) { m_debounce->start(); };
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, changed);
    }
    // The watch list is rebuilt only when the configured root differs from the one last watched.
    if (m_watchedRoot != rootPath())
        rewatch();
}

void PhotoLibrary::rewatch()
{
    if (!m_watcher)
        return;
    const QStringList watched = m_watcher->directories();
    // Every old path is dropped first, so renamed or removed folders and a former root stop being
    // watched.
    if (!watched.isEmpty())
        m_watcher->removePaths(watched);
    m_watchedRoot = rootPath();
    // The root is recorded even when it is missing, and then nothing is watched.
    if (!QFileInfo::exists(m_watchedRoot))
        return;
    QStringList paths{m_watchedRoot};
    const QDir dir(m_watchedRoot);
    // Only one level down is watched: files added to an album change that album's folder, and new
    // albums change the root.
    for (const QFileInfo &folder : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable))
        paths.append(folder.absoluteFilePath());
    const QStringList failed = m_watcher->addPaths(paths);
    if (!failed.isEmpty())
        qCInfo(lcPlatformUi) << "photo library: cannot watch" << failed;
}

void PhotoLibrary::notifyChanged()
{
    NotificationCenter::defaultCenter().postNotificationName(QLatin1String(ChangedNotification));
}
