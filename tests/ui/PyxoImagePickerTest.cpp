/*
 * Drives the image picker end to end against a temporary photo library on disk. PickerStage points
 * the library root setting at a QTemporaryDir, fills albums with solid-colour pictures and
 * presents the picker from a FormScreen, which records each delivery and cancel. Helpers click
 * album rows, grid tiles and bar buttons at computed viewport points and wait for the screens to
 * settle. The tests cover album listing, selection numbering in tap or grid order, the count limit
 * and its alert, decoding of rotated and broken files, back, cancel, dismissal while processing, a
 * deleted album and a missing library. Delivered images are mapped back to palette colours by
 * coloursOf, so each result compares as a list of colours.
 */
#include "ComponentStage.h"
#include "PhotoAlbumFixture.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/BarButtonItem.h"
#include "platform/NavigationItem.h"
#include "platform/PhotoLibrary.h"
#include "platform/Settings.h"
#include "platform/ViewController.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/CustomAlertView.h"
#include "ui/PyxoAlbumPickerController.h"
#include "ui/PyxoAsset.h"
#include "ui/PyxoAssetCell.h"
#include "ui/PyxoAssetTablePicker.h"
#include "ui/PyxoConsole.h"
#include "ui/PyxoImagePickerController.h"
#include "ui/PyxoImagePickerControllerDelegate.h"
#include "ui/PyxoOverlayImageView.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

using namespace PhotoAlbumFixture;

namespace {

// The picker's background work has ended and its results reached the main thread (work
// that a result starts included).
bool backgroundWorkSettled()
{
    // Runs up to ten rounds. Each round waits for the global pool to drain and then flushes posted
    // events, because a result handled on the main thread can queue more pool work. Only a round
    // that ends with no active thread counts as settled.
    for (int round = 0; round < 10; ++round) {
        // If one wait runs past 5 s, the work is treated as stuck and the function reports false
        // at once.
        if (!QThreadPool::globalInstance()->waitForDone(5000))
            return false;
        QCoreApplication::sendPostedEvents();
        if (QThreadPool::globalInstance()->activeThreadCount() == 0)
            return true;
    }
    // If new work still appears after ten rounds, the work is reported as never settling.
    return false;
}

// The calling screen: presents the picker and records what it reports.
class FormScreen final : public ViewController, public PyxoImagePickerControllerDelegate
{
public:
    // Holds one entry per delivery, with the images in the order they were delivered. The tests
    // expect exactly one entry after Done.
    QList<QList<QImage>> deliveries;
    int cancels = 0;
    void pyxoImagePickerController(PyxoImagePickerController *, const QList<QImage> &images) override
    {
        deliveries.append(images);
    }
    // Only counts the cancel. Dismissing the picker is left to the caller.
    void pyxoImagePickerControllerDidCancel(PyxoImagePickerController *) override { ++cancels; }
};

// Sets the Camera Roll palette. Picture i in that album is filled with colour i, so a grid index
// maps to a colour: index 3 is yellow.
const QList<QColor> kColours{Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta};

QList<QColor> coloursOf(const QList<QImage> &images)
{
    QList<QColor> colours;
    for (const QImage &image : images) {
        // Samples the centre pixel. On a solid picture this stays near the fill colour even after
        // scaling and JPEG compression.
        const QColor c = image.pixelColor(image.width() / 2, image.height() / 2);
        // Back to the nearest of the album's colours.
        QColor nearest;
        int best = INT_MAX;
        for (const QColor &k : kColours) {
            // Uses Manhattan distance in RGB. For example, a decoded (250, 3, 2) is 10 from red
            // but 248 from yellow, so it maps to red.
            const int d = qAbs(k.red() - c.red()) + qAbs(k.green() - c.green()) + qAbs(k.blue() - c.blue());
            // The strict comparison means a tie keeps the earlier palette entry.
            if (d < best) {
                best = d;
                nearest = k;
            }
        }
        colours << nearest;
    }
    return colours;
}

// Alerts are found among the main screen's children and kept only while isShowing is true, so
// hidden alerts that still exist are not counted.
QList<CustomAlertView *> shownAlerts()
{
    QList<CustomAlertView *> alerts;
    for (CustomAlertView *alert : Screen::mainScreen()->findChildren<CustomAlertView *>()) {
        if (alert->isShowing())
            alerts << alert;
    }
    return alerts;
}

void closeAlerts()
{
    for (CustomAlertView *alert : shownAlerts())
        alert->hide();
    // Runs pending deferred deletions now instead of on a later event-loop turn, so the next
    // search finds no object already scheduled for deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct PickerStage : ComponentStage
{
    // Serves as the library root for this stage. It is removed with its contents when the stage is
    // destroyed.
    QTemporaryDir root;
    // Becomes the window's root screen and the delegate of each picker that present creates.
    FormScreen *form = new FormScreen;
    // A QPointer, so a test can see whether the picker still exists; cancelIsReported relies on
    // this.
    QPointer<PyxoImagePickerController> picker;

    PickerStage()
    {
        // The override has to be in place before the cache is cleared and before any picker reads
        // the library.
        Settings::setOverride(QLatin1String(PhotoLibrary::RootSettingKey), root.path());
        PhotoLibrary::clearCache();
        // Clears selection indexes left on the shared console by an earlier test, because the
        // tests read the console's counts directly.
        PyxoConsole::mainConsole().removeAllIndex();
        window->setRootViewController(form);
        // Camera Roll gets 0.png to 4.png in palette order. Alps gets one green picture, Beach
        // gets blue then red, and Empty gets none.
        for (int i = 0; i < kColours.size(); ++i)
            writeSolid(root.filePath(QStringLiteral("Camera Roll/%1.png").arg(i)), kColours.at(i));
        writeSolid(root.filePath(QStringLiteral("Alps/1.png")), Qt::green);
        writeSolid(root.filePath(QStringLiteral("Beach/1.png")), Qt::blue);
        writeSolid(root.filePath(QStringLiteral("Beach/2.png")), Qt::red);
        QDir(root.path()).mkpath(QStringLiteral("Empty"));
    }
    ~PickerStage()
    {
        closeAlerts();
        // A null QVariant removes the override, so later tests start from the normal root.
        Settings::setOverride(QLatin1String(PhotoLibrary::RootSettingKey), QVariant());
    }

    // maximum is the selection limit and onOrder chooses tap order or grid order for delivery.
    // Both image flags are on and only images are listed.
    void present(qint64 maximum, bool onOrder)
    {
        picker = new PyxoImagePickerController;
        picker->setMaximumImagesCount(maximum);
        picker->setReturnsOriginalImage(true);
        picker->setReturnsImage(true);
        picker->setOnOrder(onOrder);
        picker->setMediaTypes({QStringLiteral("public.image")});
        picker->setImagePickerDelegate(form);
        form->presentViewController(picker, true);
    }

    // Presents the picker and opens the album in that row.
    bool openGrid(qint64 maximum, int album, bool onOrder = true)
    {
        present(maximum, onOrder);
        // Album rows exist only after the groups load, so albumsLoaded has to succeed before
        // openAlbum can click a row.
        return albumsLoaded() && openAlbum(album);
    }

    PyxoAlbumPickerController *albums() const { return picker->albumPicker(); }
    // Null whenever the top screen is not the asset grid, for example after back has popped it.
    PyxoAssetTablePicker *grid() const { return qobject_cast<PyxoAssetTablePicker *>(picker->topViewController()); }

    bool albumsLoaded() const
    {
        // Waits up to 3 s for a non-empty group list, so a library with no usable album makes this
        // return false.
        return QTest::qWaitFor([this] { return !albums()->assetGroups().isEmpty(); }, 3000);
    }

    // Opens the album in that row and waits for its photos.
    bool openAlbum(int row)
    {
        TableView *table = albums()->tableView();
        // The row rectangle is in content coordinates. Subtracting the content offset converts its
        // centre to a viewport y; x = 100 falls inside the row.
        const QRectF rect = table->rectForRowAtIndexPath(IndexPath::indexPathForRow(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          QPoint(100, int(rect.center().y() - table->contentOffset().y())));
        return QTest::qWaitFor(
            [this] {
                // The grid counts as ready once it is on top, has finished loading and has its
                // Done button installed.
                return grid() && !grid()->isLoading() && grid()->navigationItem()->rightBarButtonItem();
            },
            3000);
    }

    void tapAsset(int index) const
    {
        TableView *table = grid()->tableView();
        const int columns = grid()->columns();
        // Finds the tile's row and column from the index: with 4 columns, index 7 is row 1, tile
        // 3. The click point is the tile centre moved by the row's top in viewport coordinates.
        const QRectF row = table->rectForRowAtIndexPath(IndexPath::indexPathForRow(index / columns, 0));
        const QRectF tile = PyxoAssetCell::tileRect(index % columns);
        const QPointF point(tile.center().x(), row.top() - table->contentOffset().y() + tile.center().y());
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, point.toPoint());
    }

    QList<int> selectedIndexes() const
    {
        QList<int> numbers;
        for (PyxoAsset *asset : grid()->pyxoAssets())
            numbers << (asset->selected() ? asset->index() : -1);
        return numbers;
    }

    // Done is the right bar button and back is the left one.
    void done() const { QTest::mouseClick(grid()->navigationItem()->rightBarButtonItem()->widget(), Qt::LeftButton); }
    // Taps Done and waits for the one delivery it makes.
    bool doneDelivers() const
    {
        done();
        return QTest::qWaitFor([this] { return form->deliveries.size() == 1; }, 5000);
    }
    void back() const { QTest::mouseClick(grid()->navigationItem()->leftBarButtonItem()->widget(), Qt::LeftButton); }
};

} // namespace

class PyxoImagePickerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Camera Roll comes first and the album with no pictures is left out. The first row's label
    // shows the picture count in parentheses.
    void albumsCameraRollFirstEmptyLeftOut()
    {
        TestEnvironment env;
        PickerStage stage;
        stage.present(4, true);
        QVERIFY(stage.albumsLoaded());
        QStringList names;
        for (const PhotoLibrary::Group &group : stage.albums()->assetGroups())
            names << group.name;
        QCOMPARE(names, (QStringList{QStringLiteral("Camera Roll"), QStringLiteral("Alps"), QStringLiteral("Beach")}));
        QCOMPARE(stage.albums()->assetsFilter(), PhotoLibrary::Filter::AllPhotos);
        auto *text = stage.albums()->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0))
                         ->findChild<QLabel *>(QStringLiteral("textLabel"));
        QCOMPARE(text->text(), QStringLiteral("Camera Roll (5)"));
    }

    void orderFollowsTheTaps_data()
    {
        QTest::addColumn<bool>("onOrder");
        QTest::addColumn<QList<QColor>>("expected");
        // A = photo 3, B = 1, C = 0, D = 2: tapped A, B, C, B again, D.
        QTest::newRow("in tap order") << true << QList<QColor>{Qt::yellow, Qt::red, Qt::blue};
        // The chosen photos are 3, 0 and 2. Tap order gives yellow, red, blue and grid order gives
        // red, blue, yellow.
        QTest::newRow("in grid order") << false << QList<QColor>{Qt::red, Qt::blue, Qt::yellow};
    }

    void orderFollowsTheTaps()
    {
        QFETCH(bool, onOrder);
        QFETCH(QList<QColor>, expected);
        TestEnvironment env;
        PickerStage stage;
        QVERIFY(stage.openGrid(4, 0, onOrder));
        QCOMPARE(stage.grid()->pyxoAssets().size(), 5);
        stage.tapAsset(3);
        stage.tapAsset(1);
        stage.tapAsset(0);
        // Numbers follow the taps: photo 3 gets 0, photo 1 gets 1 and photo 0 gets 2.
        QCOMPARE(stage.selectedIndexes(), (QList<int>{2, 1, -1, 0, -1}));
        stage.tapAsset(1);
        // Deselecting photo 1 closes the gap, so photo 0 moves from 2 to 1 and the console keeps
        // two indexes.
        QCOMPARE(stage.selectedIndexes(), (QList<int>{1, -1, -1, 0, -1}));
        QCOMPARE(PyxoConsole::mainConsole().myIndex(), (QList<int>{0, 1}));
        stage.tapAsset(2);
        // The next tap takes the next free number, 2.
        QCOMPARE(stage.selectedIndexes(), (QList<int>{1, -1, 2, 0, -1}));
        auto *cell = qobject_cast<PyxoAssetCell *>(
            stage.grid()->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0)));
        // In the first row's cell, the overlay of the selected tile 2 is shown and the overlay of
        // the deselected tile 1 is hidden.
        QVERIFY(cell->overlayViewArray().at(2)->isVisibleTo(cell));
        QVERIFY(!cell->overlayViewArray().at(1)->isVisibleTo(cell));

        stage.done();
        // While images are prepared, the title shows the processing text and the table is
        // disabled.
        QCOMPARE(stage.grid()->titleLabel()->text(), QStringLiteral("处理图片..."));
        QVERIFY(!stage.grid()->tableView()->isEnabled());
        QTRY_COMPARE(stage.form->deliveries.size(), 1);
        QCOMPARE(coloursOf(stage.form->deliveries.at(0)), expected);
        // After the delivery, the title shows the finished text, the spinner stops and both bar
        // buttons stay disabled.
        QCOMPARE(stage.grid()->titleLabel()->text(), QStringLiteral("处理完成"));
        QVERIFY(!stage.grid()->spinner()->isAnimating());
        QVERIFY(!stage.grid()->navigationItem()->rightBarButtonItem()->widget()->isEnabled());
        QVERIFY(!stage.grid()->navigationItem()->leftBarButtonItem()->widget()->isEnabled());
    }

    void theLimitRefusesWithAnAlert()
    {
        TestEnvironment env;
        PickerStage stage;
        QVERIFY(stage.openGrid(2, 0));
        stage.tapAsset(4);
        stage.tapAsset(1);
        QVERIFY(shownAlerts().isEmpty());
        stage.tapAsset(2);
        // With the limit at 2, the third tap brings up exactly one alert. It names the limit and
        // has one other button and no cancel button.
        QCOMPARE(shownAlerts().size(), 1);
        CustomAlertView *alert = shownAlerts().at(0);
        QCOMPARE(alert->titleText(), QStringLiteral("图片数量超出上限"));
        QCOMPARE(alert->detailText(), QStringLiteral("您只能选择2张图片"));
        QCOMPARE(alert->otherButtonTitles(), QStringList{QStringLiteral("我知道了")});
        QVERIFY(alert->cancelButtonTitle().isNull());
        // An alert over the grid is no disappearance: the selection and numbers stay.
        QCOMPARE(stage.selectedIndexes(), (QList<int>{-1, 1, -1, -1, 0}));
        QCOMPARE(PyxoConsole::mainConsole().numOfSelectedElements(), 2);
        // Clicks the button at index 1, then closes whatever alert is still showing before the
        // selection is checked again.
        QTest::mouseClick(alert->buttonAtIndex(1), Qt::LeftButton);
        closeAlerts();
        QCOMPARE(stage.selectedIndexes(), (QList<int>{-1, 1, -1, -1, 0}));

        stage.tapAsset(4); // deselect the first
        stage.tapAsset(2);
        // Once photo 4 is released, photo 1 renumbers to 0 and photo 2 takes 1. The delivery is
        // therefore green then blue.
        QCOMPARE(stage.selectedIndexes(), (QList<int>{-1, 0, 1, -1, -1}));
        QVERIFY(stage.doneDelivers());
        QCOMPARE(coloursOf(stage.form->deliveries.at(0)), (QList<QColor>{Qt::green, Qt::blue}));
    }

    void limitZeroRefusesEveryTap()
    {
        TestEnvironment env;
        PickerStage stage;
        // A limit of zero refuses the very first tap, and the alert names 0.
        QVERIFY(stage.openGrid(0, 0));
        stage.tapAsset(0);
        QCOMPARE(stage.selectedIndexes(), (QList<int>{-1, -1, -1, -1, -1}));
        QCOMPARE(shownAlerts().at(0)->detailText(), QStringLiteral("您只能选择0张图片"));
    }

    void doneWithNothingChosen()
    {
        TestEnvironment env;
        PickerStage stage;
        QVERIFY(stage.openGrid(4, 0));
        stage.done();
        // Done with nothing chosen shows an alert with no title and only a cancel button. After
        // the background work settles, nothing has been delivered and the table is still enabled.
        QCOMPARE(shownAlerts().size(), 1);
        QVERIFY(shownAlerts().at(0)->titleText().isNull());
        QCOMPARE(shownAlerts().at(0)->detailText(), QStringLiteral("您还没有选择图片"));
        QCOMPARE(shownAlerts().at(0)->cancelButtonTitle(), QStringLiteral("知道了"));
        QVERIFY(backgroundWorkSettled());
        QVERIFY(stage.form->deliveries.isEmpty());
        QVERIFY(stage.grid()->tableView()->isEnabled());
    }

    void aRotatedPhotoComesBackUprightAt1080()
    {
        TestEnvironment env;
        PickerStage stage;
        // Adds a rotated 4000×3000 JPEG as the second Alps picture. Alps is row 1 because Camera
        // Roll sorts first.
        QVERIFY(writeRotatedJpeg(stage.root.filePath(QStringLiteral("Alps/2.jpg"))));
        QVERIFY(stage.openGrid(4, 1));
        QCOMPARE(stage.grid()->pyxoAssets().size(), 2);
        stage.tapAsset(1);
        QVERIFY(stage.doneDelivers());
        const QImage image = stage.form->deliveries.at(0).value(0);
        // Upright, the picture is 3000×4000. Scaled so its long side is 1080, it becomes
        // 3000·1080/4000 = 810 wide.
        QCOMPARE(image.size(), QSize(810, 1080));
        // The red quarter should now sit top-right. Red has green near 0 and white has 255, so a
        // low green value means the rotation was applied.
        QVERIFY(image.pixelColor(image.width() - 20, 20).green() < 60);
    }

    void brokenPhotosAreSkipped()
    {
        TestEnvironment env;
        PickerStage stage;
        QVERIFY(writeCutShortJpeg(stage.root.filePath(QStringLiteral("Beach/3.jpg"))));
        QVERIFY(writeHugePngHeader(stage.root.filePath(QStringLiteral("Beach/4.png"))));
        // Beach row 2 lists all four files, but only the two readable pictures come back: blue,
        // then red.
        QVERIFY(stage.openGrid(4, 2));
        QCOMPARE(stage.grid()->pyxoAssets().size(), 4);
        for (int i = 0; i < 4; ++i)
            stage.tapAsset(i);
        QVERIFY(stage.doneDelivers());
        QCOMPARE(coloursOf(stage.form->deliveries.at(0)), (QList<QColor>{Qt::blue, Qt::red}));
    }

    void backDropsTheSelection()
    {
        TestEnvironment env;
        PickerStage stage;
        QVERIFY(stage.openGrid(4, 0));
        stage.tapAsset(0);
        stage.tapAsset(1);
        // Back clears the console selection immediately. The grid disappears once it has been
        // popped, and reopening Beach starts numbering again from 0.
        stage.back();
        QCOMPARE(PyxoConsole::mainConsole().numOfSelectedElements(), 0);
        QTRY_VERIFY(!stage.grid());
        QVERIFY(stage.openAlbum(2));
        QCOMPARE(stage.selectedIndexes(), (QList<int>{-1, -1}));
        stage.tapAsset(1);
        QCOMPARE(stage.selectedIndexes(), (QList<int>{-1, 0}));
    }

    void cancelIsReported()
    {
        TestEnvironment env;
        PickerStage stage;
        stage.present(4, true);
        QVERIFY(stage.albumsLoaded());
        // On the album screen, cancel is the right bar button.
        BarButtonItem *cancel = stage.albums()->navigationItem()->rightBarButtonItem();
        QVERIFY(cancel);
        QTest::mouseClick(cancel->widget(), Qt::LeftButton);
        QCOMPARE(stage.form->cancels, 1);
        QVERIFY(stage.picker); // the caller dismisses it
    }

    void aDismissedPickerDropsItsImages()
    {
        TestEnvironment env;
        PickerStage stage;
        QVERIFY(stage.openGrid(4, 0));
        stage.tapAsset(0);
        stage.done();
        // Dismisses the form's picker right after Done, while processing may still be running.
        // Once the work settles, no delivery has reached the form.
        stage.form->dismissViewControllerAnimated(false);
        QVERIFY(backgroundWorkSettled());
        QVERIFY(stage.form->deliveries.isEmpty());
    }

    void anAlbumDeletedUnderItsGrid()
    {
        TestEnvironment env;
        PickerStage stage;
        QVERIFY(stage.openGrid(4, 2));
        stage.tapAsset(0);
        // Removes the open album's folder. Within 3 s the grid empties, the selection count drops
        // to zero, and Done reports that nothing is chosen.
        QVERIFY(QDir(stage.root.filePath(QStringLiteral("Beach"))).removeRecursively());
        QTRY_VERIFY_WITH_TIMEOUT(stage.grid()->pyxoAssets().isEmpty(), 3000);
        QCOMPARE(stage.grid()->tableView()->numberOfRows(), 0);
        QCOMPARE(PyxoConsole::mainConsole().numOfSelectedElements(), 0);
        stage.done();
        QCOMPARE(shownAlerts().at(0)->detailText(), QStringLiteral("您还没有选择图片"));
    }

    void aMissingLibraryExplainsItself()
    {
        TestEnvironment env;
        PickerStage stage;
        // Moves the root to a folder that does not exist, after the constructor has filled the
        // real one. Presenting then shows the launch-failure alert and no groups load.
        Settings::setOverride(QLatin1String(PhotoLibrary::RootSettingKey), stage.root.filePath(QStringLiteral("gone")));
        stage.present(4, true);
        QTRY_COMPARE(shownAlerts().size(), 1);
        QCOMPARE(shownAlerts().at(0)->titleText(), QStringLiteral("无法启动相册"));
        QCOMPARE(shownAlerts().at(0)->detailText(),
                 QStringLiteral("打开相机出错，请重试或前往设置-隐私-照片-晨帆广场检查相机权限"));
        QVERIFY(stage.albums()->assetGroups().isEmpty());
    }
};

REGISTER_TEST(PyxoImagePickerTest);
#include "PyxoImagePickerTest.moc"
