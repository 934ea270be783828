/*
 * Checks the navigation helper functions and ViewFrame on real controllers, bars and widgets. The
 * title helpers put a TitleView or an image label into the navigation item. The bar-button helpers
 * put push buttons in as custom views whose clicks reach the screen's overridable handlers.
 * TappedScreen records those calls by the sender's object name, leftButton and rightButton fetch
 * the buttons back, and styledWith finds a colour in a stylesheet. The last tests check ViewFrame
 * geometry and the walk that currentViewController makes through presented, pushed and tab
 * controllers.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "extensions/NavigationCategories.h"
#include "extensions/ViewFrame.h"
#include "platform/BarButtonItem.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/Screen.h"
#include "platform/TitleView.h"
#include "platform/TabBarController.h"
#include "platform/ViewController.h"
#include "platform/Window.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// A screen that records the taps on its bar buttons.
class TappedScreen final : public ViewController
{
public:
    // One entry per handler call, such as left:leftBarButton, in the order the taps arrived.
    QStringList taps;
    void leftbarButtonItemOnclick(QObject *sender) override
    {
        // The sender's objectName tells which button fired, so the test can also tell a replaced
        // button from the old one.
        taps << QStringLiteral("left:") + qobject_cast<QPushButton *>(sender)->objectName();
    }
    void rightbarButtonItemOnclick(QObject *sender) override
    {
        taps << QStringLiteral("right:") + qobject_cast<QPushButton *>(sender)->objectName();
    }
};

QPushButton *leftButton(ViewController *controller)
{
    // Casts the custom view of the item's left bar button back to the QPushButton the helpers
    // install.
    return qobject_cast<QPushButton *>(controller->navigationItem()->leftBarButtonItem()->customView());
}

QPushButton *rightButton(ViewController *controller)
{
    return qobject_cast<QPushButton *>(controller->navigationItem()->rightBarButtonItem()->customView());
}

bool styledWith(const QWidget *widget, const QColor &color)
{
    // HexArgb gives #AARRGGBB, so opaque white is #ffffffff. The stylesheet must contain that
    // exact form.
    return widget->styleSheet().contains(color.name(QColor::HexArgb));
}

} // namespace

class NavigationCategoriesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void customTitle()
    {
        TestEnvironment env;
        ViewController screen;
        // With no colour or font given, the title uses an 18-pixel font, black text, centred.
        setCustomTitle(&screen, QStringLiteral("登录"));
        auto *label = qobject_cast<QLabel *>(screen.navigationItem()->titleView());
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("登录"));
        QVERIFY(qobject_cast<TitleView *>(label)); // the bar sizes it to its text
        QCOMPARE(label->font().pixelSize(), 18);
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(label->alignment(), Qt::AlignCenter);

        QFont font;
        font.setPixelSize(15);
        // An explicit colour and font replace the whole title label.
        setCustomTitle(&screen, QStringLiteral("注册"), Qt::white, font);
        label = qobject_cast<QLabel *>(screen.navigationItem()->titleView());
        QCOMPARE(label->text(), QStringLiteral("注册"));
        QCOMPARE(label->font().pixelSize(), 15);
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::white));

        QImage image(10, 10, QImage::Format_ARGB32);
        image.fill(Qt::red);
        // An image title is a 100x200 label, whatever the image size; this one is 10x10.
        setCustomTitleImage(&screen, image);
        auto *imageView = qobject_cast<QLabel *>(screen.navigationItem()->titleView());
        QCOMPARE(imageView->size(), QSize(100, 200));
        QVERIFY(!imageView->pixmap().isNull());
    }

    void customTitleIsWholeUnlessItReachesTheBarItems_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("textButtons");
        QTest::addColumn<bool>("elided");
        QTest::newRow("2 characters") << QStringLiteral("登录") << false << false;
        QTest::newRow("5 characters") << QStringLiteral("每日来签到") << false << false;
        QTest::newRow("8 characters") << QStringLiteral("分享申请记录详情") << false << false;
        QTest::newRow("Latin") << QStringLiteral("Order A10086 details") << false << false;
        // Only a long title between two text buttons is expected to reach the bar items and be
        // elided. Short titles and the Latin title stay whole.
        QTest::newRow("12 characters between text buttons")
            << QStringLiteral("自由市场订单详情和规则说明") << true << true;
    }

    void customTitleIsWholeUnlessItReachesTheBarItems()
    {
        QFETCH(QString, title);
        QFETCH(bool, textButtons);
        QFETCH(bool, elided);
        TestEnvironment env;
        ViewController screen;
        setCustomTitle(&screen, title);
        if (textButtons) {
            setLeftBackButtontitle(&screen, QStringLiteral("返回"));
            setRightBackButtontile(&screen, QStringLiteral("记录"));
        } else {
            // Only an image on the left and no right item, which is why the right-side check below
            // runs only when a right view exists.
            setLeftBackButtonImage(&screen, QImage(22, 22, QImage::Format_ARGB32));
        }
        auto *label = qobject_cast<TitleView *>(screen.navigationItem()->titleView());
        QVERIFY(label);
        QCOMPARE(label->text(), title); // the title itself stays whole
        // A 375-wide bar of standard height lays out the left view, the title and the right view,
        // so their geometry can be compared.
        NavigationBar bar;
        bar.resize(375, NavigationBar::kHeight);
        bar.showItem(screen.navigationItem(), nullptr);

        // It shows whole, or as its start and "…" where it would reach the items.
        const QStringList shown = label->linesForWidth(label->contentsRect().width());
        // The title is always shown on one line.
        QCOMPARE(shown.size(), 1);
        // U+2026 is the ellipsis that ends a cut title.
        QCOMPARE(shown.first().endsWith(QChar(0x2026)), elided);
        if (!elided)
            QCOMPARE(shown.first(), title);
        // The title must sit strictly to the right of the left view and, when there is one,
        // strictly to the left of the right view.
        QVERIFY(label->geometry().left() > bar.leftView()->geometry().right());
        if (bar.rightView())
            QVERIFY(label->geometry().right() < bar.rightView()->geometry().left());
    }

    void textButtonsDefaultColoursDifferBySide()
    {
        TestEnvironment env;
        TappedScreen screen;
        setLeftBackButtontitle(&screen, QStringLiteral("返回"));
        setRightBackButtontile(&screen, QStringLiteral("记录"));
        QPushButton *left = leftButton(&screen);
        QPushButton *right = rightButton(&screen);
        QCOMPARE(left->text(), QStringLiteral("返回"));
        // Text buttons are 75x44 with a 14-pixel font. By default the left one is white and
        // aligned left, the right one black and aligned right.
        QCOMPARE(left->size(), QSize(75, 44));
        QCOMPARE(left->font().pixelSize(), 14);
        QVERIFY(styledWith(left, Qt::white));
        QVERIFY(left->styleSheet().contains(QLatin1String("text-align: left")));
        QVERIFY(styledWith(right, Qt::black));
        QVERIFY(right->styleSheet().contains(QLatin1String("text-align: right")));

        // A colour passed in replaces the default white of the left button.
        setLeftBackButtontitle(&screen, QStringLiteral("返回"), Qt::red);
        QVERIFY(styledWith(leftButton(&screen), Qt::red));
    }

    void tapsReachTheOverridableHandlers()
    {
        TestEnvironment env;
        TappedScreen screen;
        QImage image(20, 20, QImage::Format_ARGB32);
        image.fill(Qt::red);
        setLeftBackButtonImage(&screen, image);
        setRightBackButtonImage(&screen, image);
        // An image button is a square 44x44, unlike the 75x44 text button.
        QCOMPARE(leftButton(&screen)->size(), QSize(44, 44));
        QTest::mouseClick(leftButton(&screen), Qt::LeftButton);
        QTest::mouseClick(rightButton(&screen), Qt::LeftButton);
        // The buttons are named leftBarButton and rightBarButton, and each click reaches only the
        // handler for its side.
        QCOMPARE(screen.taps, (QStringList{QStringLiteral("left:leftBarButton"), QStringLiteral("right:rightBarButton")}));

        // A replaced button is the one that reports.
        setRightBackButtontile(&screen, QStringLiteral("完成"));
        QTest::mouseClick(rightButton(&screen), Qt::LeftButton);
        // The replacement text button reports to the same right-side handler, making three taps in
        // all.
        QCOMPARE(screen.taps.size(), 3);
    }

    void theBarGetsAOneColourBackground()
    {
        TestEnvironment env;
        NavigationController navigation(new ViewController);
        // The bar background becomes a 1x1 image of exactly the given colour.
        configureNavigationBarBackgroundColor(navigation.navigationBar(), QColor(255, 77, 33));
        const QImage background = navigation.navigationBar()->backgroundImage();
        QCOMPARE(background.size(), QSize(1, 1));
        QCOMPARE(background.pixelColor(0, 0), QColor(255, 77, 33));
    }

    void frameAccessors_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<double>("value");
        QTest::addColumn<QRect>("expected");
        // The view starts at (10, 20), 30 x 40.
        QTest::newRow("left") << "left" << 5.0 << QRect(5, 20, 30, 40);
        QTest::newRow("top") << "top" << 7.0 << QRect(10, 7, 30, 40);
        // Setting the right edge moves the view and keeps its width: right 100 minus width 30
        // gives left 70. In the same way centerX 100 gives left 85, and bottom 100 gives top 60.
        QTest::newRow("right") << "right" << 100.0 << QRect(70, 20, 30, 40);
        QTest::newRow("bottom") << "bottom" << 100.0 << QRect(10, 60, 30, 40);
        QTest::newRow("width") << "width" << 50.0 << QRect(10, 20, 50, 40);
        QTest::newRow("height") << "height" << 10.0 << QRect(10, 20, 30, 10);
        QTest::newRow("centerX") << "centerX" << 100.0 << QRect(85, 20, 30, 40);
        QTest::newRow("centerY") << "centerY" << 100.0 << QRect(10, 80, 30, 40);
    }

    void frameAccessors()
    {
        QFETCH(QString, property);
        QFETCH(double, value);
        QFETCH(QRect, expected);
        QWidget view;
        view.setGeometry(10, 20, 30, 40);
        const ViewFrame frame(&view);
        // Derived edges from (10, 20, 30, 40): right 10 + 30 = 40, bottom 20 + 40 = 60, centre
        // (25, 40).
        QCOMPARE(frame.left(), 10.0);
        QCOMPARE(frame.top(), 20.0);
        QCOMPARE(frame.right(), 40.0);
        QCOMPARE(frame.bottom(), 60.0);
        QCOMPARE(frame.centerX(), 25.0);
        QCOMPARE(frame.centerY(), 40.0);
        // Maps each property name to its setter, so one data row runs one setter. A const
        // ViewFrame still moves the view it wraps.
        const QHash<QString, std::function<void(double)>> setters{
            {QStringLiteral("left"), [&](double v) { frame.setLeft(v); }},
            {QStringLiteral("top"), [&](double v) { frame.setTop(v); }},
            {QStringLiteral("right"), [&](double v) { frame.setRight(v); }},
            {QStringLiteral("bottom"), [&](double v) { frame.setBottom(v); }},
            {QStringLiteral("width"), [&](double v) { frame.setWidth(v); }},
            {QStringLiteral("height"), [&](double v) { frame.setHeight(v); }},
            {QStringLiteral("centerX"), [&](double v) { frame.setCenterX(v); }},
            {QStringLiteral("centerY"), [&](double v) { frame.setCenterY(v); }},
        };
        setters.value(property)(value);
        QCOMPARE(view.geometry(), expected);
    }

    void originAndSize()
    {
        QWidget view;
        view.setGeometry(10, 20, 30, 40);
        const ViewFrame frame(&view);
        // setOrigin keeps the size, and setSize keeps the origin.
        frame.setOrigin(QPointF(1, 2));
        QCOMPARE(view.geometry(), QRect(1, 2, 30, 40));
        frame.setSize(QSizeF(5, 6));
        QCOMPARE(view.geometry(), QRect(1, 2, 5, 6));
        QCOMPARE(frame.origin(), QPointF(1, 2));
        QCOMPARE(frame.size(), QSizeF(5, 6));
    }

    void currentViewControllerWalksWhatIsPresented()
    {
        TestEnvironment env;
        Window window;
        auto *root = new ViewController;
        window.setRootViewController(root);
        window.makeKeyAndVisible();
        QCOMPARE(currentViewController(&window), root);

        auto *third = new ViewController;
        auto *navigation = new NavigationController(new ViewController);
        navigation->pushViewController(new ViewController, false);
        navigation->pushViewController(third, false);
        // Through a presented navigation controller, the current controller is the top of its
        // stack, third, not the navigation controller itself.
        root->presentViewController(navigation, false);
        QCOMPARE(currentViewController(&window), third);

        auto *modal = new ViewController;
        // A modal presented by the top of the stack takes over as the current controller.
        third->presentViewController(modal, false);
        QCOMPARE(currentViewController(&window), modal);
        // className returns the plain class name of the object passed.
        QCOMPARE(className(&window), QStringLiteral("Window"));
    }

    void aTabBarRootPresentingNothingIsItself()
    {
        TestEnvironment env;
        Window window;
        auto *tabs = new TabBarController;
        tabs->setViewControllers({new ViewController, new ViewController});
        window.setRootViewController(tabs);
        window.makeKeyAndVisible();
        // A tab bar root that presents nothing is returned itself, not one of its tabs.
        QCOMPARE(currentViewController(&window), tabs);
    }
};

// Registers the test class; the moc include serves the Q_OBJECT class declared in this file.
REGISTER_TEST(NavigationCategoriesTest);
#include "NavigationCategoriesTest.moc"
