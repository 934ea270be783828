/*
 * Tests CustomAlertView: the index and tag each button reports, the four button layouts, the
 * sizing of texts and a custom view, the colours on screen, which window holds the alert, taps on
 * its cover, where each leave mode ends, and the colour setters. Each test builds a
 * TestEnvironment and a Windows pair, so the choice of the screen's first window can be told apart
 * from the second window, which is made key later. Alerts that remove themselves after a tap are
 * watched through QPointer and QTRY_VERIFY. The others are deleted by the test.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/Screen.h"
#include "platform/ViewTag.h"
#include "platform/Window.h"
#include "ui/CustomAlertView.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// A delegate that records what it is told.
class RecordingDelegate final : public QObject, public CustomAlertViewDelegate
{
public:
    // Button indices passed to the delegate, in call order.
    QList<qint64> indices;
    void customAlertView(CustomAlertView *, qint64 buttonIndex) override { indices << buttonIndex; }
};

// The screen with two windows: the alert goes into the first one.
struct Windows
{
    // Owned by the struct and deleted in reverse order by the destructor.
    Window *first = new Window;
    Window *second = new Window;
    Windows()
    {
        first->makeKeyAndVisible();
        // second is made key after first; theAlertLivesInTheFirstWindow shows the alert still goes
        // into the first window.
        second->makeKeyAndVisible();
        Screen::mainScreen()->show();
    }
    ~Windows()
    {
        delete second;
        delete first;
    }
    Windows(const Windows &) = delete;
    Windows &operator=(const Windows &) = delete;
};

// Returns "other 1" .. "other count"; a count of 0 gives an empty list, so no other buttons.
QStringList titles(int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << QStringLiteral("other %1").arg(i);
    return list;
}

} // namespace

class CustomAlertViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Index 0 is the cancel button and 1..n are the others. A null cancel title, as in "one other,
    // no cancel", drops the cancel button.
    void buttonsReportTheirIndex_data()
    {
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<int>("others");
        QTest::addColumn<int>("tapped");
        QTest::newRow("cancel only") << QStringLiteral("知道了") << 0 << 0;
        QTest::newRow("cancel of two") << QStringLiteral("取消") << 1 << 0;
        QTest::newRow("other of two") << QStringLiteral("取消") << 1 << 1;
        QTest::newRow("one other, no cancel") << QString() << 1 << 1;
        QTest::newRow("third of three others") << QStringLiteral("取消") << 3 << 3;
        QTest::newRow("first of three others") << QStringLiteral("取消") << 3 << 1;
        QTest::newRow("cancel under three others") << QStringLiteral("取消") << 3 << 0;
    }

    void buttonsReportTheirIndex()
    {
        QFETCH(QString, cancel);
        QFETCH(int, others);
        QFETCH(int, tapped);
        TestEnvironment env;
        Windows windows;
        // Becomes null once the alert deletes itself, which the last check waits for.
        QPointer<CustomAlertView> alert =
            new CustomAlertView(QStringLiteral("提示"), QStringLiteral("detail"), nullptr, cancel, titles(others));
        RecordingDelegate delegate;
        alert->setDelegate(&delegate);
        QList<qint64> fromBlock;
        alert->showWithBlock([&](qint64 index) {
            fromBlock << index;
            // The delegate list is still empty here, so the block is called before the delegate. A
            // failing QVERIFY inside the lambda returns only from the lambda, but the failure is
            // still recorded.
            QVERIFY(delegate.indices.isEmpty()); // the block goes first
        });
        QPushButton *button = alert->buttonAtIndex(tapped);
        QVERIFY(button);
        // Tags start at 18888; tapped 3 expects 18891.
        QCOMPARE(ViewTag::tag(button), 18888 + tapped);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(fromBlock, QList<qint64>{tapped});
        QCOMPARE(delegate.indices, QList<qint64>{tapped});
        QTRY_VERIFY(alert.isNull()); // every button closes and removes the alert
    }

    void theFourLayouts_data()
    {
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<int>("others");
        // Button frames relative to Y, the bottom of the texts + 20, top row first.
        QTest::addColumn<QList<QRect>>("frames");
        QTest::addColumn<QList<int>>("indicesTopDown");
        // With a cancel button, rows start 1 below Y. Cancel alone takes the full 270 width, and
        // cancel plus one other split it into two 135-wide halves.
        QTest::newRow("cancel only") << QStringLiteral("知道了") << 0 << QList<QRect>{QRect(0, 1, 270, 40)}
                                     << QList<int>{0};
        QTest::newRow("cancel and one") << QStringLiteral("取消") << 1
                                        << QList<QRect>{QRect(0, 1, 135, 40), QRect(135, 1, 135, 40)}
                                        << QList<int>{0, 1};
        // With no cancel button, the single button starts at Y itself.
        QTest::newRow("one, no cancel") << QString() << 1 << QList<QRect>{QRect(0, 0, 270, 40)} << QList<int>{1};
        // Three others plus cancel stack into four 40-high rows, others from index 3 down, then
        // cancel at the bottom.
        QTest::newRow("cancel and three")
            << QStringLiteral("取消") << 3
            << QList<QRect>{QRect(0, 0, 270, 40), QRect(0, 40, 270, 40), QRect(0, 80, 270, 40), QRect(0, 120, 270, 40)}
            << QList<int>{3, 2, 1, 0};
    }

    void theFourLayouts()
    {
        QFETCH(QString, cancel);
        QFETCH(int, others);
        QFETCH(QList<QRect>, frames);
        QFETCH(QList<int>, indicesTopDown);
        TestEnvironment env;
        Windows windows;
        auto *alert = new CustomAlertView(QStringLiteral("提示"), QStringLiteral("确定要退出登录吗？"), nullptr, cancel,
                                          titles(others));
        alert->show();
        // QRect::bottom() is top + height - 1, so + 1 gives the first row below the detail label;
        // then the 20 gap.
        const int y = alert->detailLabel()->geometry().bottom() + 1 + 20;
        for (int i = 0; i < indicesTopDown.size(); ++i) {
            QPushButton *button = alert->buttonAtIndex(indicesTopDown.at(i));
            QCOMPARE(button->geometry(), frames.at(i).translated(0, y));
        }
        const int lastBottom = frames.last().bottom() + 1 + y;
        // Two side-by-side buttons make one row. For example, cancel and three gives y + 160,
        // cancel alone gives y + 40, and the panel height adds 2 more.
        const int expectedY = y + 40 * int(frames.size() == 2 ? 1 : frames.size());
        QCOMPARE(alert->mainAlertView()->height(), expectedY + 2);
        QVERIFY(lastBottom <= alert->mainAlertView()->height());
        QCOMPARE(alert->mainAlertView()->width(), 270);
        QCOMPARE(alert->mainAlertView()->geometry().center(), Screen::mainScreen()->bounds().center());
        // No button is tapped, so the test disposes of the alert itself.
        alert->deleteLater();
    }

    void textsAndCustomViewPlacement()
    {
        TestEnvironment env;
        Windows windows;
        auto *custom = new QWidget;
        custom->resize(300, 400);
        auto *alert = new CustomAlertView(QString(), QStringLiteral("detail"), custom, QStringLiteral("知道了"), {});
        alert->show();
        // No title: the detail starts 30 below the panel's top.
        QCOMPARE(alert->titleLabel()->height(), 0);
        QCOMPARE(alert->detailLabel()->y(), 30);
        QVERIFY(alert->detailLabel()->width() <= 250);
        // The 300 x 400 custom view is resized to 266 x 350.
        QCOMPARE(custom->size(), QSize(266, 350));
        // (270 - 266) / 2 = 2: the custom view is centred in the 270-wide panel.
        QCOMPARE(custom->x(), (270 - 266) / 2);
        QCOMPARE(custom->y(), alert->detailLabel()->geometry().bottom() + 1 + 10);
        // The cancel row starts 20 + 1 below the custom view, matching the 1-pixel offset of rows
        // in the layout test.
        QCOMPARE(alert->cancelButton()->y(), custom->geometry().bottom() + 1 + 20 + 1);
        // Plain text, so markup in a title or detail is shown as written.
        QCOMPARE(alert->titleLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(alert->detailLabel()->textFormat(), Qt::PlainText);
        alert->deleteLater();
    }

    void customViewSeparatorsAndButtonsAreSeen()
    {
        TestEnvironment env;
        Windows windows;
        // Built the way a screen builds its views: shown inside the screen's window first.
        auto *custom = new QWidget(windows.first);
        custom->resize(300, 400);
        custom->show();
        custom->setAutoFillBackground(true);
        QPalette palette = custom->palette();
        palette.setColor(QPalette::Window, QColor(0, 128, 0));
        custom->setPalette(palette);
        auto *alert = new CustomAlertView(QStringLiteral("提示"), QStringLiteral("detail"), custom,
                                          QStringLiteral("取消"), {QStringLiteral("确定")});
        alert->show();
        QVERIFY(custom->isVisible());
        QCOMPARE(custom->size(), QSize(266, 350));

        // What the member sees: the custom view's own colour and opaque separators.
        const QImage shot = Screen::mainScreen()->grab().toImage();
        const QPoint customCentre = custom->mapTo(Screen::mainScreen(), custom->rect().center());
        QCOMPARE(shot.pixel(customCentre), QColor(0, 128, 0).rgb());
        const QColor separator = QColor::fromRgbF(0.876f, 0.876f, 0.892f);
        QWidget *panel = alert->mainAlertView();
        // x = 30 on the cancel row's top line: the horizontal separator above the buttons.
        const QPoint across = panel->mapTo(Screen::mainScreen(), QPoint(30, alert->cancelButton()->y()));
        QCOMPARE(shot.pixel(across), separator.rgb());
        // x = 135, halfway down the row: the vertical separator between the two 135-wide buttons.
        const QPoint between = panel->mapTo(Screen::mainScreen(), QPoint(135, alert->cancelButton()->y() + 20));
        QCOMPARE(shot.pixel(between), separator.rgb());

        // The button titles use the plain button's title font.
        for (QPushButton *button : {alert->cancelButton(), alert->otherButtons().first()})
            QCOMPARE(button->font().pixelSize(), 15);
        alert->deleteLater();
    }

    void theAlertLivesInTheFirstWindow()
    {
        TestEnvironment env;
        Windows windows;
        QPointer<CustomAlertView> alert =
            new CustomAlertView(QStringLiteral("t"), QStringLiteral("d"), nullptr, QStringLiteral("知道了"), {});
        // The parent is the first window in the screen's list, and the alert covers the whole
        // screen.
        QCOMPARE(alert->parentWidget(), static_cast<QWidget *>(Screen::mainScreen()->windows().first()));
        QCOMPARE(alert->geometry(), Screen::mainScreen()->bounds());
        // Made but not shown: invisible, takes no touches.
        QVERIFY(!alert->isVisible());
        delete alert.data();
    }

    // Taps on the alert's own area at (5, 5) and on its mask neither call the block nor close the
    // alert. Two cancel clicks call the block once, and the alert then deletes itself.
    void tappingTheCoverDoesNothing()
    {
        TestEnvironment env;
        Windows windows;
        QPointer<CustomAlertView> alert =
            new CustomAlertView(QStringLiteral("t"), QStringLiteral("d"), nullptr, QStringLiteral("知道了"), {});
        int calls = 0;
        alert->showWithBlock([&](qint64) { ++calls; });
        QVERIFY(alert->isVisible());
        QTest::mouseClick(alert.data(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(alert->maskView(), Qt::LeftButton, {}, QPoint(5, 600));
        QVERIFY(alert);
        QVERIFY(alert->isShowing());
        QCOMPARE(calls, 0);
        // A second tap while it closes is not taken.
        alert->cancelButton()->click();
        // The alert may already be gone after the first click; the guard keeps the second click
        // off a deleted object.
        if (alert)
            alert->cancelButton()->click();
        QCOMPARE(calls, 1);
        QTRY_VERIFY(alert.isNull());
    }

    // Mode 0 fades in place. Modes 1-4 end with the panel moved by a full screen height (667) or
    // width (375), which implies a 375 x 667 screen here. An unknown mode such as 9 ends like the
    // fade.
    void enterAndLeaveModes_data()
    {
        QTest::addColumn<qint64>("mode");
        QTest::addColumn<QPoint>("offset");
        QTest::newRow("fade") << qint64(0) << QPoint(0, 0);
        QTest::newRow("above") << qint64(1) << QPoint(0, -667);
        QTest::newRow("below") << qint64(2) << QPoint(0, 667);
        QTest::newRow("left") << qint64(3) << QPoint(-375, 0);
        QTest::newRow("right") << qint64(4) << QPoint(375, 0);
        QTest::newRow("unknown") << qint64(9) << QPoint(0, 0);
    }

    void enterAndLeaveModes()
    {
        QFETCH(qint64, mode);
        QFETCH(QPoint, offset);
        TestEnvironment env;
        Windows windows;
        auto *alert = new CustomAlertView(QStringLiteral("t"), QStringLiteral("d"), nullptr, QStringLiteral("ok"), {});
        alert->setLeaveMode(mode);
        // Keeps the alert after hide() so its final panel frame can still be read.
        alert->setRemoveFromSuperViewOnHide(false);
        alert->show();
        const QRect shown = alert->mainAlertView()->geometry();
        QCOMPARE(shown.center(), Screen::mainScreen()->bounds().center());
        alert->hide();
        // Checked straight after hide() without waiting, so the end frame must already be in
        // place.
        QCOMPARE(alert->mainAlertView()->geometry(), shown.translated(offset));
        QVERIFY(!alert->isVisible());
        delete alert;
    }

    void colourSetters()
    {
        TestEnvironment env;
        Windows windows;
        auto *alert = new CustomAlertView(QStringLiteral("t"), QStringLiteral("d"), nullptr, QStringLiteral("取消"),
                                          titles(2));
        // Three colours for two other buttons; only the first two are checked, through the
        // #AARRGGBB names in the style sheets.
        alert->setOtherButtonsTitleColor({Qt::red, Qt::green, Qt::blue});
        QVERIFY(alert->otherButtons().at(0)->styleSheet().contains(QColor(Qt::red).name(QColor::HexArgb)));
        QVERIFY(alert->otherButtons().at(1)->styleSheet().contains(QColor(Qt::green).name(QColor::HexArgb)));
        alert->setCancelButtonTitleColor(Qt::darkRed);
        QVERIFY(alert->cancelButton()->styleSheet().contains(QColor(Qt::darkRed).name(QColor::HexArgb)));
        // A 1 x 1 image filled with the given colour.
        const QImage pixel = CustomAlertView::createImageWithColor(Qt::blue);
        QCOMPARE(pixel.size(), QSize(1, 1));
        QCOMPARE(pixel.pixelColor(0, 0), QColor(Qt::blue));
        delete alert;
    }
};

REGISTER_TEST(CustomAlertViewTest);
#include "CustomAlertViewTest.moc"
