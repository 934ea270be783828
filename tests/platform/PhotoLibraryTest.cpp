/*
 * Exercises PhotoLibrary over a temporary folder that init installs as the library root through a
 * settings override. init also clears the library's cache so no listing from an earlier test
 * carries over. Each test builds albums with the PhotoAlbumFixture writers, then checks group
 * listing and order, how missing or unlistable roots are reported, which sources are available,
 * thumbnail and bounded-image decoding, refusal of broken files, and change notifications. cleanup
 * removes the override before the folder and the environment are destroyed.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "../ui/PhotoAlbumFixture.h"
#include "platform/NotificationCenter.h"
#include "platform/PhotoLibrary.h"
#include "platform/Settings.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace PhotoAlbumFixture;

class PhotoLibraryTest : public QObject
{
    Q_OBJECT

private:
    // Made fresh in init and released last in cleanup, after the root override is gone.
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<QTemporaryDir> root;
    // Resolves an album-relative path such as "Beach/b.png" inside the current root.
    QString album(const QString &name) const { return root->filePath(name); }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        root = std::make_unique<QTemporaryDir>();
        Settings::setOverride(QLatin1String(PhotoLibrary::RootSettingKey), root->path());
        // Cleared after the override is set so that the next listing reads the new root.
        PhotoLibrary::clearCache();
    }
    void cleanup()
    {
        // The override is removed while the root folder still exists; only then is the folder
        // deleted.
        Settings::setOverride(QLatin1String(PhotoLibrary::RootSettingKey), QVariant());
        root.reset();
        env.reset();
    }

    void albumsAreFoldersInNameOrder()
    {
        QVERIFY(writeSolid(album(QStringLiteral("Beach/b.png")), Qt::red));
        QVERIFY(writeSolid(album(QStringLiteral("Beach/a.jpg")), Qt::green));
        QVERIFY(writeFile(album(QStringLiteral("Beach/notes.txt")), "not a picture"));
        QVERIFY(writeSolid(album(QStringLiteral("Camera Roll/1.png")), Qt::blue));
        QVERIFY(writeSolid(album(QStringLiteral("alps/1.png")), Qt::blue));
        QVERIFY(QDir(root->path()).mkpath(QStringLiteral("Empty")));
        PhotoLibrary::Error error;
        const QList<PhotoLibrary::Group> groups = PhotoLibrary::groups(&error);
        QVERIFY(!error.isError());
        QStringList names;
        for (const PhotoLibrary::Group &group : groups)
            names << group.name;
        // The order ignores case: "alps" comes before "Beach", though 'B' precedes 'a' in
        // code-point order. The empty folder still counts as an album.
        QCOMPARE(names, (QStringList{QStringLiteral("alps"), QStringLiteral("Beach"), QStringLiteral("Camera Roll"),
                                     QStringLiteral("Empty")}));
        // Camera Roll is typed as saved photos, while the other folders are plain albums.
        QCOMPARE(groups.at(2).type, int(PhotoLibrary::GroupSavedPhotos));
        QCOMPARE(groups.at(1).type, int(PhotoLibrary::GroupAlbum));
        // Beach counts two pictures because notes.txt is left out, it has no videos, and a.jpg is
        // listed before b.png.
        QCOMPARE(groups.at(1).numberOfAssets(), 2);
        QCOMPARE(groups.at(1).numberOfAssets(PhotoLibrary::Filter::AllVideos), 0);
        QVERIFY(groups.at(1).assetPaths.at(0).endsWith(QLatin1String("a.jpg")));
        QCOMPARE(groups.at(3).numberOfAssets(), 0);
        // The poster comes out red, the colour of b.png, even though a.jpg is the first asset.
        QCOMPARE(PhotoLibrary::posterImage(groups.at(1)).pixelColor(80, 80), QColor(Qt::red));
    }

    void missingAndUnreadableRoots()
    {
        // A root that does not exist still reads as authorized, but listing it fails with
        // EnumerationFailed.
        Settings::setOverride(QLatin1String(PhotoLibrary::RootSettingKey), root->filePath(QStringLiteral("gone")));
        PhotoLibrary::Error error;
        QVERIFY(PhotoLibrary::groups(&error).isEmpty());
        QCOMPARE(error.code, PhotoLibrary::Error::Code::EnumerationFailed);
        QCOMPARE(PhotoLibrary::authorizationStatus(), PhotoLibrary::AuthorizationStatus::Authorized);

        // A root that cannot be listed (here: a file) is access denied.
        QVERIFY(writeFile(root->filePath(QStringLiteral("plain")), "x"));
        Settings::setOverride(QLatin1String(PhotoLibrary::RootSettingKey), root->filePath(QStringLiteral("plain")));
        QCOMPARE(PhotoLibrary::authorizationStatus(), PhotoLibrary::AuthorizationStatus::Denied);
        QVERIFY(PhotoLibrary::groups(&error).isEmpty());
        QCOMPARE(error.code, PhotoLibrary::Error::Code::AccessDenied);
    }

    void thereIsNoCamera()
    {
        QVERIFY(!PhotoLibrary::isSourceTypeAvailable(PhotoLibrary::SourceType::Camera));
        QVERIFY(PhotoLibrary::isSourceTypeAvailable(PhotoLibrary::SourceType::PhotoLibrary));
    }

    void thumbnailsAreSquare()
    {
        const QString path = album(QStringLiteral("A/wide.png"));
        QVERIFY(writeSolid(path, Qt::magenta, QSize(900, 300)));
        const QImage thumb = PhotoLibrary::thumbnail(path);
        QCOMPARE(thumb.size(), QSize(PhotoLibrary::kThumbnailSide, PhotoLibrary::kThumbnailSide));
        QCOMPARE(thumb.pixelColor(10, 10), QColor(Qt::magenta));
    }

    void boundedImagesComeUpright()
    {
        const QString path = album(QStringLiteral("A/rotated.jpg"));
        QVERIFY(writeRotatedJpeg(path));
        // pixelSize gives the stored 4000 by 3000. The bounded image is turned upright and scaled
        // so its long side is 1080, which makes the short side 3000 × 1080 / 4000 = 810.
        QCOMPARE(PhotoLibrary::pixelSize(path), QSize(4000, 3000));
        const QImage image = PhotoLibrary::imageWithMaxPixelSize(path, 1080);
        QCOMPARE(image.size(), QSize(810, 1080));
        QVERIFY(image.pixelColor(image.width() - 20, 20).red() > 200);
        QVERIFY(image.pixelColor(image.width() - 20, 20).green() < 60);
        QVERIFY(image.pixelColor(20, 20).green() > 200); // white: the red is not at the left
        // A bound equal to the long side returns the full upright 3000 by 4000 without scaling.
        const QImage small = PhotoLibrary::imageWithMaxPixelSize(album(QStringLiteral("A/rotated.jpg")), 4000);
        QCOMPARE(small.size(), QSize(3000, 4000));
    }

    void badFilesGiveNoImage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("cut short") << QStringLiteral("cut.jpg");
        QTest::newRow("not a picture") << QStringLiteral("text.png");
        QTest::newRow("empty") << QStringLiteral("empty.jpg");
        QTest::newRow("20000 x 20000") << QStringLiteral("huge.png");
    }

    void badFilesGiveNoImage()
    {
        QFETCH(QString, name);
        // All four bad files are written in every row; only the row's name decides which one is
        // read.
        QVERIFY(writeCutShortJpeg(album(QStringLiteral("A/cut.jpg"))));
        QVERIFY(writeFile(album(QStringLiteral("A/text.png")), "hello, not a png"));
        QVERIFY(writeFile(album(QStringLiteral("A/empty.jpg")), QByteArray()));
        QVERIFY(writeHugePngHeader(album(QStringLiteral("A/huge.png"))));
        const QString path = album(QStringLiteral("A/") + name);
        // Refused from the header, never decoded in full: Qt's reader, asked to decode the
        // huge one, would refuse it only then, with a warning.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("allocation limit")));
        QVERIFY(PhotoLibrary::imageWithMaxPixelSize(path, 1080).isNull());
        // A file refused for the full image is refused for the thumbnail as well.
        QVERIFY(PhotoLibrary::thumbnail(path).isNull());
    }

    void changesAreNotified()
    {
        QVERIFY(writeSolid(album(QStringLiteral("Trip/1.png")), Qt::red));
        QObject observer;
        int notes = 0;
        NotificationCenter::defaultCenter().addObserver(&observer, QLatin1String(PhotoLibrary::ChangedNotification),
                                                        [&](const Notification &) { ++notes; });
        // Watching starts only after the observer is registered, so the note for the next write is
        // caught.
        PhotoLibrary::sharedLibrary().startWatching();
        QVERIFY(writeSolid(album(QStringLiteral("Trip/2.png")), Qt::green));
        QTRY_VERIFY_WITH_TIMEOUT(notes >= 1, 3000);
        // Counting from this value means the folder's removal must add at least one more note.
        const int before = notes;
        QVERIFY(QDir(album(QStringLiteral("Trip"))).removeRecursively());
        QTRY_VERIFY_WITH_TIMEOUT(notes > before, 3000);
        // Once its folder is gone, the album lists no assets.
        QVERIFY(PhotoLibrary::assetPaths(album(QStringLiteral("Trip"))).isEmpty());
    }
};

REGISTER_TEST(PhotoLibraryTest);
#include "PhotoLibraryTest.moc"
