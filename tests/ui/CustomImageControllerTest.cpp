/*
 * Tests CustomImageController: the static scaleSizeWith(), the reduction of photos handed to the
 * delegate, the picker's behaviour with no camera, and a full album-then-photo path against a
 * temporary photo library. ProfileScreen is both the presenting controller and the delegate. It
 * records the images and cancels it receives, and whether the picker was still presented when an
 * image arrived.
 */
#include "ComponentStage.h"
#include "PhotoAlbumFixture.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/AlertView.h"
#include "platform/CollectionView.h"
#include "platform/PhotoLibrary.h"
#include "platform/Settings.h"
#include "platform/TableView.h"
#include "ui/CustomImageController.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace PhotoAlbumFixture;

namespace {
class ProfileScreen final : public ViewController, public CustomImageControllerDelegate
{
public:
    QList<QImage> images;
    int cancels = 0;
    bool pickerStillPresented = false;
    void customImageControllerDidFinishedPickingImage(const QImage &image) override
    {
        images << image;
        // Captured at delivery, so a test can check the picker was dismissed before the delegate
        // saw the image.
        pickerStillPresented = presentedViewController() != nullptr;
    }
    void customImageControllerDidCancelPickerImage() override { ++cancels; }
};

// A solid cyan RGB32 image of the given size.
QImage picture(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::cyan);
    return image;
}
} // namespace

class CustomImageControllerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // In these rows, only sizes with both sides above 500 are reduced, keeping the aspect ratio
    // with the longer side at 500. For example, 3000 x 2000 gives 500 x 333.33, while 600 x 400
    // and 500 x 800 are kept.
    void scaleSizeWith_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSizeF>("scaled");
        QTest::newRow("3000 x 2000") << QSize(3000, 2000) << QSizeF(500, 2000 * 500.0 / 3000);
        QTest::newRow("2000 x 3000") << QSize(2000, 3000) << QSizeF(2000 * 500.0 / 3000, 500);
        QTest::newRow("square") << QSize(800, 800) << QSizeF(500, 500);
        QTest::newRow("600 x 400") << QSize(600, 400) << QSizeF(600, 400);
        QTest::newRow("500 x 800") << QSize(500, 800) << QSizeF(500, 800);
    }

    void scaleSizeWith()
    {
        QFETCH(QSize, size);
        QFETCH(QSizeF, scaled);
        QCOMPARE(CustomImageController::scaleSizeWith(picture(size), 500), scaled);
    }

    void pickedPhotosAreReduced_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("delivered");
        QTest::addColumn<bool>("redrawn");
        // The delivered size is whole pixels, so 333.33 becomes 333.
        QTest::newRow("3000 x 2000") << QSize(3000, 2000) << QSize(500, 333) << true;
        QTest::newRow("2000 x 3000") << QSize(2000, 3000) << QSize(333, 500) << true;
        QTest::newRow("600 x 400") << QSize(600, 400) << QSize(600, 400) << true;
        QTest::newRow("500 x 800") << QSize(500, 800) << QSize(500, 800) << true;
        // Unlike the other rows, this image comes back as the very same image rather than a
        // redrawn copy.
        QTest::newRow("640 x 150") << QSize(640, 150) << QSize(640, 150) << false;
    }

    void pickedPhotosAreReduced()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, delivered);
        QFETCH(bool, redrawn);
        TestEnvironment env;
        ComponentStage stage;
        auto *screen = new ProfileScreen;
        stage.window->setRootViewController(screen);
        auto *picker = new CustomImageController(0);
        picker->setCustomDelegate(screen);
        screen->presentViewController(picker, false);
        const QImage given = picture(size);
        // Calls the picker's own completion method directly, as if the platform picker had
        // finished, with an empty info argument.
        picker->imagePickerController(picker, given, {});
        QCOMPARE(screen->images.size(), 1);
        QCOMPARE(screen->images.at(0).size(), delivered);
        // Equal cache keys mean the same image data; a different key means a new image was drawn.
        QCOMPARE(screen->images.at(0).cacheKey() != given.cacheKey(), redrawn);
        QVERIFY(!screen->pickerStillPresented);
    }

    // No camera here: the picker never shows, a short alert says so, and the picker
    // reports a cancel and goes.
    void theMissingCameraSaysSoAndCancels()
    {
        TestEnvironment env;
        ComponentStage stage;
        auto *screen = new ProfileScreen;
        stage.window->setRootViewController(screen);
        QPointer<CustomImageController> picker = new CustomImageController(1);
        QVERIFY(picker->allowsEditing());
        picker->setCustomDelegate(screen);
        screen->presentViewController(picker, true);
        // Nothing is presented. The cancel report and the picker's deletion come later, so both
        // are awaited with QTRY, while the alert stays until its button is tapped.
        QVERIFY(!screen->presentedViewController());
        AlertView *alert = AlertView::visibleAlert();
        QVERIFY(alert);
        QCOMPARE(alert->title(), QString::fromUtf8(ImagePickerController::kCameraUnavailableTitle));
        QTRY_COMPARE(screen->cancels, 1);
        QVERIFY(screen->images.isEmpty());
        QTRY_VERIFY(!picker);
        QTest::mouseClick(alert->buttonAtIndex(0), Qt::LeftButton);
        QVERIFY(!AlertView::visibleAlert());
    }

    void albumThenPhotoCroppedToItsSquare()
    {
        TestEnvironment env;
        ComponentStage stage;
        QTemporaryDir root;
        // Points the photo library at a temporary directory holding one 1200 x 800 red PNG in
        // "Camera Roll"; the override is removed at the end.
        Settings::setOverride(QLatin1String(PhotoLibrary::RootSettingKey), root.path());
        QVERIFY(writeSolid(root.filePath(QStringLiteral("Camera Roll/1.png")), Qt::red, QSize(1200, 800)));
        auto *screen = new ProfileScreen;
        stage.window->setRootViewController(screen);
        QPointer<CustomImageController> picker = new CustomImageController(0);
        picker->setCustomDelegate(screen);
        screen->presentViewController(picker, true);

        auto *albums = picker->topViewController()->view()->findChild<TableView *>(QStringLiteral("albumList"));
        QVERIFY(albums);
        QTRY_COMPARE(albums->numberOfRows(), qint64(1));
        const QRectF row = albums->rectForRowAtIndexPath(IndexPath::indexPathForRow(0, 0));
        // The row rectangle is in content coordinates, so subtracting the content offset gives the
        // viewport point to click.
        QTest::mouseClick(albums->viewport(), Qt::LeftButton, {},
                          QPoint(100, int(row.center().y() - albums->contentOffset().y())));
        auto *photos = picker->topViewController()->view()->findChild<CollectionView *>(QStringLiteral("photoGrid"));
        QVERIFY(photos);
        QTRY_COMPARE(photos->numberOfItemsInSection(0), qint64(1));
        const QRectF item = photos->frameForItemAtIndexPath(IndexPath::indexPathForItem(0, 0));
        // Below its thumbnails the grid shows the phone's white, as the album list does.
        const QImage shown = photos->grab().toImage();
        // Leaves at least 10 rows of pixels below the thumbnail, so the colour checked next is the
        // grid's background.
        QVERIFY(item.bottom() + 10 < shown.height());
        QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() - 10), QColor(Qt::white));
        QTest::mouseClick(photos->viewport(), Qt::LeftButton, {},
                          (item.center() - photos->contentOffset()).toPoint());
        QCOMPARE(screen->images.size(), 1);
        // 1200 x 800 is cropped to its centre square of 800 x 800, then reduced to 500 x 500; the
        // centre pixel stays red.
        QCOMPARE(screen->images.at(0).size(), QSize(500, 500)); // 800 x 800, then reduced
        QCOMPARE(screen->images.at(0).pixelColor(250, 250), QColor(Qt::red));
        QTRY_VERIFY(!picker);
        Settings::setOverride(QLatin1String(PhotoLibrary::RootSettingKey), QVariant());
    }
};

REGISTER_TEST(CustomImageControllerTest);
#include "CustomImageControllerTest.moc"
