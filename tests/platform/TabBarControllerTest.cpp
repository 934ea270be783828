/*
 * Checks how the tab bar controller switches tabs, shows badges, titles and tagged subviews, hides
 * its bar under pushed screens, sizes the content and replaces its tabs. Each test builds a
 * TestEnvironment first and then a TabFixture. The fixture's RecordingControllers write
 * name-prefixed appearance events into one shared log, and each test compares that log with the
 * exact sequence it expects. Tests that change the main screen size restore it before comparing,
 * so later tests still start from the default size.
 */
#include "RecordingController.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/TabBar.h"
#include "platform/TabBarController.h"
#include "platform/TabBarItem.h"
#include "platform/ViewTag.h"
#include "platform/Window.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <memory>

// A shown window with three tabs: two navigation stacks (roots A and B) and a plain screen C.
struct TabFixture
{
    // Every RecordingController in the fixture appends to this single list, so the order across
    // controllers is kept.
    QStringList log;
    std::unique_ptr<Window> window = std::make_unique<Window>();
    TabBarController *tabs = new TabBarController;
    RecordingController *a = new RecordingController(QStringLiteral("A"), &log);
    RecordingController *b = new RecordingController(QStringLiteral("B"), &log);
    RecordingController *c = new RecordingController(QStringLiteral("C"), &log);
    NavigationController *navA = new NavigationController(a);
    NavigationController *navB = new NavigationController(b);

    TabFixture()
    {
        // The list order fixes the indices: 0 is the stack rooted at A, 1 is the stack rooted at
        // B, and 2 is the plain screen C.
        tabs->setViewControllers({navA, navB, c});
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        // Drops the events caused by setup and by showing the window, so each test sees only the
        // events of its own steps.
        log.clear();
    }
};

class TabBarControllerTest final : public QObject
{
    Q_OBJECT
private slots:
    void switchAppearanceOrder_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("events");
        // Switching tabs reports the stacks' root screens. The old tab gets willDisappear first, B
        // loads only now when first needed, and the old tab's didDisappear comes before the new
        // tab's didAppear.
        QTest::newRow("stack to stack") << 0 << 1
                                        << QStringList{"A.willDisappear", "B.load", "B.willAppear",
                                                       "A.didDisappear", "B.didAppear"};
        QTest::newRow("stack to screen") << 0 << 2
                                         << QStringList{"A.willDisappear", "C.load", "C.willAppear",
                                                        "A.didDisappear", "C.didAppear"};
        QTest::newRow("same tab: nothing") << 0 << 0 << QStringList{};
    }

    void switchAppearanceOrder()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, events);
        TestEnvironment env;
        TabFixture f;
        f.tabs->setSelectedIndex(from);
        f.log.clear();
        // The spy is created after the first selection, so it counts only the switch under test.
        QSignalSpy changed(f.tabs, &TabBarController::selectedIndexChanged);
        f.tabs->setSelectedIndex(to);
        QCOMPARE(f.log, events);
        QCOMPARE(f.tabs->selectedIndex(), to);
        QCOMPARE(changed.size(), from == to ? 0 : 1);
        QCOMPARE(f.tabs->tabBar()->selectedIndex(), to);
    }

    void tappingATabSelectsIt()
    {
        TestEnvironment env;
        TabFixture f;
        QTest::mouseClick(f.tabs->tabBar()->buttonAt(2), Qt::LeftButton);
        QCOMPARE(f.tabs->selectedIndex(), 2);
        QCOMPARE(f.tabs->selectedViewController(), f.c);
        QVERIFY(f.c->isAppeared());
        QVERIFY(!f.a->isAppeared());
    }

    void outOfRangeIndexIsIgnored()
    {
        TestEnvironment env;
        TabFixture f;
        // QTest fails the test if this warning is not emitted. Index 7 is past the three tabs.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no tab at index"));
        f.tabs->setSelectedIndex(7);
        QCOMPARE(f.tabs->selectedIndex(), 0);
        QVERIFY(f.log.isEmpty());
    }

    void badgeValue_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("shown");
        QTest::newRow("null") << QString() << false;
        QTest::newRow("empty") << QStringLiteral("") << false;
        QTest::newRow("number") << QStringLiteral("7") << true;
        QTest::newRow("capped") << QStringLiteral("99+") << true;
    }

    void badgeValue()
    {
        QFETCH(QString, value);
        QFETCH(bool, shown);
        TestEnvironment env;
        TabFixture f;
        TabBar *bar = f.tabs->tabBar();
        // A visible badge is set first, so the null and empty rows check that a shown badge gets
        // hidden.
        f.navB->tabBarItem()->setBadgeValue(QStringLiteral("3"));
        f.navB->tabBarItem()->setBadgeValue(value);
        QLabel *badge = bar->badgeLabelAt(1);
        QVERIFY(badge);
        QCOMPARE(badge->isVisibleTo(bar), shown);
        if (shown)
            QCOMPARE(badge->text(), value);
        // Both null and empty hide the badge, but the item keeps the difference between them.
        QCOMPARE(f.navB->tabBarItem()->badgeValue().isNull(), value.isNull());
        QVERIFY(!bar->badgeLabelAt(0)->isVisibleTo(bar));
    }

    void itemsShowTitlesAndSubviewsByTag()
    {
        TestEnvironment env;
        TabFixture f;
        TabBar *bar = f.tabs->tabBar();
        f.navA->tabBarItem()->setTitle(QStringLiteral("首页"));
        QCOMPARE(bar->buttonAt(0)->text(), QStringLiteral("首页"));
        QCOMPARE(bar->items().size(), 3);
        // The bar sits at the bottom of a 375 by 667 screen: y = 667 - 49 = 618.
        QCOMPARE(bar->geometry(), QRect(0, 667 - 49, 375, 49));

        QVERIFY(!bar->viewWithTag(891));
        auto *dot = new QWidget(bar);
        ViewTag::setTag(dot, 891);
        dot->setGeometry(347, 5, 8, 8);
        auto *other = new QWidget(bar);
        ViewTag::setTag(other, 889);
        QCOMPARE(bar->viewWithTag(891), dot);
        QCOMPARE(bar->viewWithTag(889), other);
        // A deleted widget drops out of the lookup, and the other tag still resolves.
        delete dot;
        QVERIFY(!bar->viewWithTag(891));
        QCOMPARE(bar->viewWithTag(889), other);
    }

    void barHiddenUnderPushedScreen()
    {
        TestEnvironment env;
        TabFixture f;
        TabBar *bar = f.tabs->tabBar();
        QVERIFY(bar->isVisibleTo(f.tabs->view()));
        // With the default bar, A's view fills the full height behind the bar.
        QCOMPARE(f.navA->view()->geometry(), QRect(0, 0, 375, 667));

        // A pushed screen without the flag keeps the bar.
        auto *plain = new RecordingController(QStringLiteral("P"), &f.log);
        f.navA->pushViewController(plain, false);
        QVERIFY(!f.tabs->isTabBarHidden());

        auto *pushed = new RecordingController(QStringLiteral("D"), &f.log);
        pushed->setHidesBottomBarWhenPushed(true);
        // The flag must be set before the push for the bar to hide.
        f.navA->pushViewController(pushed, true);
        QVERIFY(f.tabs->isTabBarHidden());
        QVERIFY(!bar->isVisibleTo(f.tabs->view()));

        // Another tab whose stack holds only its root shows the bar; back again hides it.
        f.tabs->setSelectedIndex(1);
        // Tab B's stack holds only its root, so the bar shows there, and it hides again when tab 0
        // comes back.
        QVERIFY(bar->isVisibleTo(f.tabs->view()));
        f.tabs->setSelectedIndex(0);
        QVERIFY(!bar->isVisibleTo(f.tabs->view()));

        // Popping back to the root restores the bar.
        f.navA->popToRootViewControllerAnimated(true);
        QVERIFY(!f.tabs->isTabBarHidden());
        QVERIFY(bar->isVisibleTo(f.tabs->view()));
    }

    void opaqueBarLeavesRoomForItself()
    {
        TestEnvironment env;
        TabFixture f;
        f.tabs->tabBar()->setTranslucent(false);
        f.tabs->setSelectedIndex(1);
        // An opaque bar shrinks the content to 667 - 49 = 618 high.
        QCOMPARE(f.navB->view()->geometry(), QRect(0, 0, 375, 667 - 49));
    }

    // Marks placed on a new bar before its first layout (the archive dot) use its width.
    void newBarsAreAsWideAsTheScreen()
    {
        TestEnvironment env;
        // The size is set before the controllers are built, so their bars take it at construction.
        Screen::mainScreen()->setScreenSize(QSize(320, 568));
        TabBarController tabs;
        NavigationController nav;
        const int tabWidth = tabs.tabBar()->width();
        const int navWidth = nav.navigationBar()->width();
        // The size is restored before any QCOMPARE, because a failing compare returns early and
        // would leave 320 by 568 for later tests.
        Screen::mainScreen()->setScreenSize(QSize(Screen::kDefaultWidth, Screen::kDefaultHeight));
        QCOMPARE(tabWidth, 320);
        QCOMPARE(navWidth, 320);
    }

    void replacedTabsAreDeletedLater()
    {
        TestEnvironment env;
        TabFixture f;
        QPointer<NavigationController> navA = f.navA;
        auto *d = new RecordingController(QStringLiteral("D"), &f.log);
        // Removing navA moves B to index 0. The index stays 0, but the shown content changes,
        // which gives A's disappear events and B's load.
        f.tabs->setViewControllers({f.navB, d});
        QCOMPARE(f.tabs->selectedIndex(), 0);
        QCOMPARE(f.log, (QStringList{"A.willDisappear", "B.load", "B.willAppear", "A.didDisappear",
                                     "B.didAppear"}));
        // Runs the pending deleteLater calls. The QPointer turns null only if the removed stack
        // was actually deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!navA);
        // The bar is rebuilt with one item for each remaining tab.
        QCOMPARE(f.tabs->tabBar()->items().size(), 2);
    }
};

REGISTER_TEST(TabBarControllerTest);
#include "TabBarControllerTest.moc"
