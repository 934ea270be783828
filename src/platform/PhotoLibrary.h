#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QFileSystemWatcher;
class QTimer;

// The device's photo library: albums are the folders under the root folder (the setting
// "photoLibraryRoot", by default the desktop's Pictures folder); a folder named
// "Camera Roll" is the saved-photos album, the others are plain albums, listed in name
// order. An album's assets are its image files, in name order.
//
// Pictures are only ever decoded under a size limit: thumbnails and bounded images read
// through a scaling decoder where the format has one, and a picture whose full decode
// would exceed kMaxDecodePixels is refused. The static functions are safe to call from
// any thread. There is no camera on this machine.
class PhotoLibrary final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PhotoLibrary)
public:
    static constexpr const char *RootSettingKey = "photoLibraryRoot";
    // Posted on the default NotificationCenter (main thread) when albums or files change.
    static constexpr const char *ChangedNotification = "AssetsLibraryChangedNotification";

    enum class AuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };
    enum GroupType { GroupLibrary = 1, GroupAlbum = 2, GroupEvent = 4, GroupFaces = 8, GroupSavedPhotos = 16 };
    enum class Filter { AllAssets, AllPhotos, AllVideos };
    enum class SourceType { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };

    static constexpr int kThumbnailSide = 160;
    static constexpr qint64 kMaxDecodePixels = 24'000'000;
    static constexpr const char *kSavedPhotosFolder = "Camera Roll";
    static constexpr const char *kAssetTypePhoto = "ALAssetTypePhoto";

    struct Error
    {
        enum class Code { None, AccessDenied, EnumerationFailed };
        Code code = Code::None;
        QString localizedDescription;
        QString localizedRecoverySuggestion;
        bool isError() const { return code != Code::None; }
    };

    struct Group
    {
        QString name;
        int type = GroupAlbum;
        QString path;
        QStringList assetPaths; // the photos, in name order
        // The assets under a filter (there are no videos here).
        qint64 numberOfAssets(Filter filter = Filter::AllAssets) const
        {
            return filter == Filter::AllVideos ? 0 : assetPaths.size();
        }
    };

    static PhotoLibrary &sharedLibrary();

    static QString rootPath();
    static AuthorizationStatus authorizationStatus();
    static bool isSourceTypeAvailable(SourceType sourceType);

    // The albums in name order; an unreadable root reports access denied, a missing one
    // an enumeration error (and no albums).
    static QList<Group> groups(Error *error = nullptr);
    // The photos of an album folder, in name order; a folder that is gone has none.
    static QStringList assetPaths(const QString &groupPath);

    // A square thumbnail (the centred square of the upright picture), kThumbnailSide
    // pixels; cached by path and modification time. Null when the file cannot be read.
    static QImage thumbnail(const QString &assetPath);
    // The album's poster: the thumbnail of its last photo.
    static QImage posterImage(const Group &group);
    // The upright picture with its longer side at most maxPixelSize pixels. Null for a
    // file that is no picture, is cut short, or is too large to decode safely.
    static QImage imageWithMaxPixelSize(const QString &assetPath, int maxPixelSize);
    // The size of the stored picture (before orientation), from its header only.
    static QSize pixelSize(const QString &assetPath);

    // Watches the root and its albums and posts ChangedNotification (once per burst of
    // changes). Follows a changed root on the next call.
    void startWatching();
    // Posts ChangedNotification now.
    void notifyChanged();

    // Forgets cached thumbnails (tests).
    static void clearCache();

private:
    PhotoLibrary();
    ~PhotoLibrary() override;
    void rewatch();

    QFileSystemWatcher *m_watcher = nullptr;
    QTimer *m_debounce = nullptr;
    QString m_watchedRoot;
};
