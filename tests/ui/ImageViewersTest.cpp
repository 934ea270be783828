/*
 * Checks the photo browser and the single-image viewer against a fake image service. init gives
 * each test a fresh TestEnvironment and FakeService, and points the base-URL setting at that
 * service. cleanup waits until the shared image loader has no downloads in flight before it tears
 * both down, in reverse order of creation. BrowserStage sets a root controller in the stage window
 * and holds a browser for that root to present. pngReply scripts one-colour PNG replies and
 * centreColor reads the colour back, so a test can tell which image reached a view. The viewer
 * tests drive DetailImageShowManager directly and check its own key window against the stage
 * window.
 */
#include "AnimationClock.h"
#include "ComponentStage.h"
#include "FakeService.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "network/AppConfig.h"
#include "platform/Animation.h"
#include "platform/ImageLoader.h"
#include "platform/PagingView.h"
#include "platform/Settings.h"
#include "platform/ViewController.h"
#include "ui/DetailImageShowManager.h"
#include "ui/PBPhotoBrowserVC.h"
#include "ui/PBPhotoCollectionViewCell.h"
#include "ui/ScaledImageView.h"

#include <QBuffer>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>

namespace {
// Encodes an 8x6 image of one colour as PNG bytes with an image/png content type. delayMs holds
// the reply back, which the placeholder test uses to see the old image before the new one arrives.
ScriptedReply pngReply(const QColor &color, int delayMs = 0)
{
    QImage image(QSize(8, 6), QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    ScriptedReply reply;
    reply.body = bytes;
    reply.contentType = "image/png";
    reply.delayMs = delayMs;
    return reply;
}

// Samples the middle pixel, (4, 3) for the 8x6 images here. A null image gives an invalid QColor,
// which never equals a real colour, so QTRY_COMPARE keeps polling until an image has loaded.
QColor centreColor(const ScaledImageView *view)
{
    const QImage image = view->image();
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

// A root screen in the key window that presents the browser.
struct BrowserStage : ComponentStage
{
    // The constructor hands root to the window. browser is a QPointer, which turns null if the
    // browser object is destroyed; tests compare against browser.data().
    ViewController *root = new ViewController;
    QPointer<PBPhotoBrowserVC> browser = new PBPhotoBrowserVC;
    BrowserStage()
    {
        window->setRootViewController(root);
        browser->setModalTransitionStyle(ViewController::ModalTransitionStyle::CrossDissolve);
    }
    PagingView *pager() const { return browser->photoBrowserCollectionView(); }
    QString label() const { return browser->pageNumberLabel()->text(); }
    void present() { root->presentViewController(browser, true); }
    // Centre of the main screen, used as a point inside the pager. The pager is one screen plus 20
    // wide, so this point lands on the first page's content.
    QPoint centre() const { return QPoint(Screen::mainScreen()->width() / 2, Screen::mainScreen()->height() / 2); }
    // Two taps as the window system delivers them, so the page pairs them as the member does.
    void doubleTap()
    {
        // The double click goes to the top-level window handle at the pager point mapped into
        // window coordinates. The event then passes through the window's own delivery to the pager
        // instead of being sent straight to the widget.
        QWidget *top = pager()->window();
        QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, {}, pager()->mapTo(top, centre()));
    }
};

// Builds proof/1.png through proof/5.png, one path per page, numbered from 1.
QStringList fivePaths()
{
    QStringList paths;
    for (int i = 1; i <= 5; ++i)
        paths << QStringLiteral("proof/%1.png").arg(i);
    return paths;
}
} // namespace

class ImageViewersTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<FakeService> service;

private Q_SLOTS:
    void init()
    {
        // Qt Test calls init before every test function. Each test therefore starts with its own
        // environment and service, and the base-URL override always names the current service.
        env = std::make_unique<TestEnvironment>();
        service = std::make_unique<FakeService>();
        QVERIFY(service->start());
        Settings::setOverride(QString::fromLatin1(AppConfig::kBaseUrl), service->baseUrl());
    }

    void cleanup()
    {
        // Polls until no image download is pending, so the service is never destroyed while a
        // request to it is still open.
        QTRY_COMPARE(ImageLoader::sharedLoader().downloadsInFlight(), 0);
        service.reset();
        env.reset();
    }

    void counterFollowsThePages()
    {
        BrowserStage stage;
        stage.browser->setImagePaths(fivePaths(), 0);
        stage.present();
        // A page is the screen width plus 20, for example 395 on a 375-wide screen. The pager
        // itself is exactly one page wide.
        const double page = Screen::mainScreen()->width() + 20;
        QCOMPARE(stage.pager()->width(), int(page));
        QCOMPARE(stage.pager()->pageWidth(), page);
        QCOMPARE(stage.label(), QStringLiteral("1/5"));
        // Pages are zero-based and the label is one-based, so after scrolling to page 2 the label
        // reads 3/5.
        stage.pager()->scrollToPage(1);
        stage.pager()->scrollToPage(2);
        QCOMPARE(stage.label(), QStringLiteral("3/5"));
        QCOMPARE(stage.browser->currentPage(), 2);
        // The counter turns once the offset reaches half a page.
        stage.pager()->setContentOffset(2 * page + page / 2 - 1);
        QCOMPARE(stage.label(), QStringLiteral("3/5"));
        // With a 395 page, an offset of 986.5 still reads 3/5. An offset of 987.5, exactly half
        // past page 2, turns the label to 4/5.
        stage.pager()->setContentOffset(2 * page + page / 2);
        QCOMPARE(stage.label(), QStringLiteral("4/5"));
        // Page 3 holds the fourth path, so page index i shows path i + 1.
        auto *cell = qobject_cast<PBPhotoCollectionViewCell *>(stage.pager()->cellForPage(3));
        QVERIFY(cell);
        QCOMPARE(cell->imagePath(), QStringLiteral("proof/4.png"));
    }

    void startsOnTheGivenPage_data()
    {
        QTest::addColumn<int>("given");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("shownPage");
        QTest::newRow("first") << 0 << QStringLiteral("1/5") << 0;
        QTest::newRow("fourth") << 3 << QStringLiteral("4/5") << 3;
        QTest::newRow("last") << 4 << QStringLiteral("5/5") << 4;
        // A start index past the end or below zero does not clamp to the nearest page. It falls
        // back to page 0, label 1/5.
        QTest::newRow("past the end") << 6 << QStringLiteral("1/5") << 0;
        QTest::newRow("negative") << -2 << QStringLiteral("1/5") << 0;
    }

    void startsOnTheGivenPage()
    {
        QFETCH(int, given);
        QFETCH(QString, label);
        QFETCH(int, shownPage);
        BrowserStage stage;
        // Presents before setting the paths, the reverse of the other tests, so the start page
        // must also apply to a browser that is already on screen.
        stage.present();
        stage.browser->setImagePaths(fivePaths(), given);
        QCOMPARE(stage.label(), label);
        QCOMPARE(stage.pager()->currentPage(), qint64(shownPage));
        QCOMPARE(stage.browser->currentPage(), shownPage);
    }

    void anEmptyListChangesNothing()
    {
        BrowserStage stage;
        stage.browser->setImagePaths(fivePaths(), 1);
        // An empty list is ignored: the label stays on 2/5 and all five paths stay.
        stage.browser->setImagePaths({}, 0);
        QCOMPARE(stage.label(), QStringLiteral("2/5"));
        QCOMPARE(stage.browser->imagePathsArray().size(), 5);
    }

    void aSingleTapClosesAfterTheWait()
    {
        BrowserStage stage;
        stage.browser->setImagePaths(fivePaths(), 0);
        stage.present();
        QCOMPARE(stage.root->presentedViewController(), stage.browser.data());
        // A single click at the screen centre of the first page.
        QTest::mouseClick(stage.pager(), Qt::LeftButton, {}, stage.centre());
        // Not at once: a second tap may still come.
        QCOMPARE(stage.root->presentedViewController(), stage.browser.data());
        // The timeout is the double-click interval plus 2000 ms of slack, because the close can
        // only follow once that interval has passed with no second tap.
        QTRY_VERIFY_WITH_TIMEOUT(!stage.root->presentedViewController(), QApplication::doubleClickInterval() + 2000);
    }

    void aDoubleTapDoesNotClose()
    {
        BrowserStage stage;
        stage.browser->setImagePaths(fivePaths(), 0);
        stage.present();
        stage.doubleTap();
        auto *cell = qobject_cast<PBPhotoCollectionViewCell *>(stage.pager()->cellForPage(0));
        QVERIFY(cell);
        QVERIFY(!cell->isSingleTapPending()); // the single tap gave way to the double tap
        QCOMPARE(stage.root->presentedViewController(), stage.browser.data());
        QCOMPARE(stage.label(), QStringLiteral("1/5"));
    }

    void withNoPagesATapCloses()
    {
        BrowserStage stage;
        stage.present();
        // With no paths at all, a tap still dismisses the browser.
        QTest::mouseClick(stage.pager(), Qt::LeftButton, {}, stage.centre());
        QTRY_VERIFY(!stage.root->presentedViewController());
    }

    void pagesLoadTheirImage()
    {
        // Only the first page's path gets a scripted red image; the test samples only that page.
        service->setReply(QStringLiteral("proof/1.png"), pngReply(Qt::red));
        BrowserStage stage;
        stage.browser->setImagePaths(fivePaths(), 0);
        stage.present();
        auto *cell = qobject_cast<PBPhotoCollectionViewCell *>(stage.pager()->cellForPage(0));
        QVERIFY(cell);
        // The preview view fills the whole screen, even before its image arrives.
        QCOMPARE(cell->previewImageView()->geometry(), Screen::mainScreen()->bounds());
        QTRY_COMPARE(centreColor(cell->previewImageView()), QColor(Qt::red));
    }

    void singleViewerShowsAndCloses()
    {
        // The stage window is key before the manager shows. The test checks it is key again after
        // the viewer closes.
        ComponentStage stage;
        service->setReply(QStringLiteral("qr/a.png"), pngReply(Qt::green));
        DetailImageShowManager manager;
        manager.showDetailImageWithUrl(QStringLiteral("qr/a.png"));
        Window *window = manager.theKeyWindow();
        // The viewer's own window sits at status-bar level and takes key status while shown.
        QCOMPARE(window->windowLevel(), Window::LevelStatusBar);
        QVERIFY(window->isKeyWindow());
        QVERIFY(window->isVisible());
        QCOMPARE(manager.theContentControl()->parentWidget(), static_cast<QWidget *>(window));
        QCOMPARE(manager.theImageView()->contentMode(), ScaledImageView::ContentMode::AspectFit);
        QTRY_COMPARE(centreColor(manager.theImageView()), QColor(Qt::green));

        QPointer<Window> shownWindow = window;
        // Unlike the browser, a click on the content control closes the viewer at once. The
        // manager reports not showing, and its window is hidden or already gone.
        QTest::mouseClick(manager.theContentControl(), Qt::LeftButton, {}, QPoint(20, 300));
        QVERIFY(!manager.isShowing());
        QVERIFY(!shownWindow || !shownWindow->isVisible());
        QVERIFY(stage.window->isKeyWindow());
        // Flushing deferred deletes shows that the viewer window was released with deleteLater,
        // while the manager keeps the image view and its last image.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!shownWindow);
        // The image view stays with the manager.
        QCOMPARE(centreColor(manager.theImageView()), QColor(Qt::green));
    }

    void aSecondShowKeepsThePreviousImageAsPlaceholder()
    {
        ComponentStage stage;
        service->setReply(QStringLiteral("qr/first.png"), pngReply(Qt::blue));
        // The second reply is held back 400 ms. Just after the second show, the view still has the
        // blue image as a placeholder; yellow replaces it later.
        service->setReply(QStringLiteral("qr/second.png"), pngReply(Qt::yellow, 400));
        DetailImageShowManager manager;
        manager.showDetailImageWithUrl(QStringLiteral("qr/first.png"));
        QTRY_COMPARE(centreColor(manager.theImageView()), QColor(Qt::blue));
        // Hides without animation, so the second show starts from a fully closed viewer.
        manager.hideContentViewAnnimated(false);
        manager.showDetailImageWithUrl(QStringLiteral("qr/second.png"));
        QCOMPARE(centreColor(manager.theImageView()), QColor(Qt::blue));
        QTRY_COMPARE(centreColor(manager.theImageView()), QColor(Qt::yellow));
    }

    void showingDuringTheHideKeepsItShown()
    {
        ComponentStage stage;
        // Animations run for real here and are made instant again before the asserts, so the other
        // tests keep instant fades.
        Animation::setInstant(false);
        // The fades move only when the test moves them, so the show comes during the hide
        // however long a busy machine takes between two lines.
        AnimationClock clock;
        DetailImageShowManager manager;
        manager.showContentViewAnnimated(true);
        // 450 ms into the show, the hide starts; 50 ms into the hide, the show is asked again.
        // After 600 more ms the viewer must still be shown at full opacity.
        clock.advanceMs(450);
        manager.hideContentViewAnnimated(true);
        clock.advanceMs(50);
        manager.showContentViewAnnimated(true);
        clock.advanceMs(600);
        Animation::setInstant(true);
        QVERIFY(manager.isShowing());
        QVERIFY(manager.theKeyWindow()->isVisible());
        QVERIFY(manager.theContentControl()->isVisible());
        QCOMPARE(Animation::opacity(manager.theContentControl()), 1.0);
    }

    void managerGoneWhileShown()
    {
        ComponentStage stage;
        // Heap-allocated so it can be deleted while still shown. Its window must not stay visible,
        // and key status must return to the stage window.
        auto *manager = new DetailImageShowManager;
        manager->showContentViewAnnimated(true);
        QPointer<Window> window = manager->theKeyWindow();
        delete manager;
        QVERIFY(!window || !window->isVisible());
        QVERIFY(stage.window->isKeyWindow());
    }
};

// Registers the test class. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
REGISTER_TEST(ImageViewersTest);
#include "ImageViewersTest.moc"
