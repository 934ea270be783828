/*
 * Checks the web photo item of the dispute chat and the chat toolbar's two buttons. The item is
 * built from an image address and a flag for the side of its mask. Its hash follows both, and
 * copies and coder round trips keep both but not the cached view. Its view is a 210 x 150
 * aspect-fill image with a tail mask on the chosen side, rebuilt when the flag changes. The
 * buttons are checked by geometry and text, and by grabbing their pixels over a black background.
 */
#include "FakeService.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "disputes/TirnMessagesToolbarButtonFactory.h"
#include "disputes/TirnWebPhotoMediaItem.h"
#include "network/AppConfig.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "ui/ScaledImageView.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace {
// How many pixels of the picture are close to the colour.
int pixelsNear(const QImage &image, const QColor &colour)
{
    // Counts pixels whose red, green and blue each lie within 11 of the given colour, so
    // antialiased text edges near the colour still count while the black background and the button
    // fill do not.
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) < 12 && qAbs(c.green() - colour.green()) < 12
                && qAbs(c.blue() - colour.blue()) < 12)
                ++count;
        }
    }
    return count;
}
} // namespace

class ChatItemsTest final : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnvironment> m_env;

private Q_SLOTS:
    void initTestCase() { Screen::mainScreen()->show(); }
    void init() { m_env = std::make_unique<TestEnvironment>(); }
    void cleanup() { m_env.reset(); }

    // Equal address and mask flag give equal hashes; either one changes it.
    void hashFollowsAddressAndMask()
    {
        const QString url = QStringLiteral("https://cdn.example.com/a.png");
        TirnWebPhotoMediaItem a(url);
        TirnWebPhotoMediaItem b(url);
        QVERIFY(a.appliesMediaViewMaskAsOutgoing());
        QCOMPARE(a.hash(), b.hash());
        // The media hash is the same value as the item's hash.
        QCOMPARE(a.mediaHash(), a.hash());
        // A different address alone changes the hash; the next step changes only the mask flag.
        QVERIFY(TirnWebPhotoMediaItem(QStringLiteral("https://cdn.example.com/b.png")).hash() != a.hash());
        b.setAppliesMediaViewMaskAsOutgoing(false);
        QVERIFY(a.hash() != b.hash());
        QVERIFY(a.description().contains(url));
    }

    // A copy and a decoded item keep the address and the mask flag, without the view.
    void copyAndCoding()
    {
        TirnWebPhotoMediaItem item(QStringLiteral("https://cdn.example.com/a.png"));
        // The flag is moved off its default of true so the round trips below show it is carried
        // over rather than reset.
        item.setAppliesMediaViewMaskAsOutgoing(false);
        QVERIFY(item.mediaView());
        const auto copy = std::dynamic_pointer_cast<TirnWebPhotoMediaItem>(item.copy());
        QVERIFY(copy);
        QCOMPARE(copy->theImageUrl(), item.theImageUrl());
        QCOMPARE(copy->appliesMediaViewMaskAsOutgoing(), false);
        // The copy starts without a cached view; the original's view is not shared with it.
        QVERIFY(!copy->cachedImageView());
        QCOMPARE(copy->hash(), item.hash());

        QVariantMap coder;
        item.encodeWithCoder(coder);
        QCOMPARE(coder.value(QStringLiteral("theImageUrl")).toString(), item.theImageUrl());
        // Building from the coder map restores the address and the flag. Its view is made on first
        // ask, so it differs from the original's.
        TirnWebPhotoMediaItem decoded(coder);
        QCOMPARE(decoded.theImageUrl(), item.theImageUrl());
        QCOMPARE(decoded.appliesMediaViewMaskAsOutgoing(), false);
        QVERIFY(!decoded.cachedImageView());
        QWidget *view = decoded.mediaView();
        QVERIFY(view);
        QVERIFY(view != item.mediaView());
    }

    // The view is made once, 210 x 150, aspect fill, masked; a new mask makes a new view.
    void viewIsCachedUntilTheMaskChanges()
    {
        TirnWebPhotoMediaItem item(QStringLiteral("https://cdn.example.com/a.png"));
        // Held in a QPointer so the test can see whether the first view is deleted once the mask
        // changes.
        QPointer<QWidget> view = item.mediaView();
        QVERIFY(view);
        QCOMPARE(item.mediaView(), view.data());
        QCOMPARE(view->size(), QSize(210, 150));
        QCOMPARE(view->pos(), QPoint(0, 0));
        auto *image = qobject_cast<ScaledImageView *>(view.data());
        QVERIFY(image);
        QCOMPARE(image->contentMode(), ScaledImageView::ContentMode::AspectFill);
        QVERIFY(!image->image().isNull()); // the placeholder until the photo arrives
        // The mask sets the bubble tail: the outgoing shape covers the bottom-right point (208,
        // 149) and leaves the bottom-left point (1, 149) out, and the incoming shape covers the
        // bottom-left one.
        QVERIFY(view->mask().contains(QPoint(208, 149)));   // outgoing tail
        QVERIFY(!view->mask().contains(QPoint(1, 149)));
        item.setAppliesMediaViewMaskAsOutgoing(false);
        QWidget *next = item.mediaView();
        QVERIFY(next && next != view);
        QVERIFY(next->mask().contains(QPoint(1, 149)));     // incoming tail
        // Running deferred deletions nulls the QPointer, which shows the replaced view was
        // scheduled for deletion rather than kept.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!view);
        item.clearCachedMediaViews();
        QVERIFY(!item.cachedImageView());
    }

    // An empty address never makes a view (the kit's placeholder shows for good).
    void emptyAddressMakesNoView()
    {
        TirnWebPhotoMediaItem item{QString()};
        // Asked twice, so a failed first attempt is shown not to leave a view behind for the
        // second call.
        QVERIFY(!item.mediaView());
        QVERIFY(!item.mediaView());
        QVERIFY(item.mediaPlaceholderView());
    }

    // Only http and https addresses are fetched.
    void onlyWebAddressesLoad()
    {
        FakeService service;
        QVERIFY(service.start());
        // The service address becomes the app's base address, so the relative address would
        // resolve against it if it were fetched.
        Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), service.baseUrl());
        TirnWebPhotoMediaItem relative(QStringLiteral("files/x.png"));
        TirnWebPhotoMediaItem file(QStringLiteral("file:///etc/passwd"));
        TirnWebPhotoMediaItem web(service.baseUrl() + QStringLiteral("files/y.png"));
        QVERIFY(relative.mediaView() && file.mediaView() && web.mediaView());
        // Only the absolute web address reaches the service; waiting for all transfers to end
        // before counting makes sure the relative and file addresses made no late request.
        QTRY_COMPARE(service.requestCount(QStringLiteral("files/y.png")), 1);
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(service.requestCount(), 1);
    }

    // The send button: "发送" in white on orange-red when enabled, light pink when not.
    void sendButtonLooks_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("disabled") << false;
        QTest::newRow("enabled") << true;
    }
    void sendButtonLooks()
    {
        QFETCH(bool, enabled);
        QWidget holder;
        holder.resize(50, 32);
        // A black window background makes the rounded corner at (0, 0) differ from the button
        // fill, and it stays out of both colour counts.
        holder.setAutoFillBackground(true);
        QPalette palette = holder.palette();
        palette.setColor(QPalette::Window, Qt::black);
        holder.setPalette(palette);
        QPushButton *button = TirnMessagesToolbarButtonFactory::defaultSendButtonItem();
        button->setParent(&holder);
        QCOMPARE(button->text(), QStringLiteral("发送"));
        QCOMPARE(button->geometry(), QRect(0, 0, 50, 32));
        button->setEnabled(enabled);
        const QImage look = holder.grab().toImage();
        // The pixel at (25, 3), near the top middle, is the button fill in both states.
        QCOMPARE(look.pixelColor(25, 3), QColor(255, 77, 33));
        QVERIFY(look.pixelColor(0, 0) != QColor(255, 77, 33)); // rounded corner
        const int white = pixelsNear(look, Qt::white);
        const int pink = pixelsNear(look, QColor(255, 181, 169));
        // The text colour is judged by which of the two colours has more pixels: more than 10 of
        // the expected one, and over three times as many as the other.
        if (enabled) {
            QVERIFY2(white > 10, qPrintable(QString::number(white)));
            QVERIFY(white > 3 * pink);
        } else {
            QVERIFY2(pink > 10, qPrintable(QString::number(pink)));
            QVERIFY(pink > 3 * white);
        }
    }

    void accessoryButtonShape()
    {
        // Owned here because the factory's button gets no parent in this test.
        std::unique_ptr<QPushButton> button(TirnMessagesToolbarButtonFactory::defaultAccessoryButtonItem());
        QCOMPARE(button->geometry(), QRect(0, 0, 40, 32));
        QVERIFY(button->text().isEmpty());
        auto *image = button->findChild<ScaledImageView *>(QStringLiteral("accessoryImageView"));
        QVERIFY(image);
        // Found by its object name, the image sits inside the 40 x 32 button at (6, 5), 24 x 22.
        QCOMPARE(image->geometry(), QRect(6, 5, 24, 22));
        QCOMPARE(image->contentMode(), ScaledImageView::ContentMode::AspectFill);
        QVERIFY(!image->image().isNull());
    }
};

REGISTER_TEST(ChatItemsTest);
#include "ChatItemsTest.moc"
