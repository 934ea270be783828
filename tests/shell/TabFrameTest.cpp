/*
 * Tests the tab frame: the four navigation stacks a BaseTabBarController builds, the account tab's
 * badge summed from the three order message counters, and the dot TabBarBadge puts on a tab bar
 * item, which stored archive and evaluation flags raise and the archive tab clears. Each test gets
 * a fresh TestEnvironment in init. Cleanup deletes any shown window and zeroes the counters and
 * the member, so singleton state from one test does not leak into the next. Full frames come from
 * showTabFrame, the way the login builds them, while the badge-position tests use a bare TabBar.
 * Each assertion follows its post directly, so the frame is expected to react within the post
 * call.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "archive/ArchiveController.h"
#include "home/HomeController.h"
#include "orders/AccountController.h"
#include "platform/BarButtonItem.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationItem.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/TabBar.h"
#include "platform/TabBarItem.h"
#include "platform/UserDefaults.h"
#include "platform/ViewTag.h"
#include "platform/Window.h"
#include "session/MemberManager.h"
#include "shell/ArchiveControllerHelper.h"
#include "shell/BaseNavigationController.h"
#include "shell/BaseTabBarController.h"
#include "shell/TabBarBadge.h"
#include "store/GainOrderMessageManager.h"
#include "store/PayOrderMessageManager.h"
#include "store/TakeOverOrderMessageManager.h"
#include "wallet/FinanceController.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>

namespace {
// The account badge is read from these three singletons. They outlive each test, which is why init
// and cleanup both zero them.
void setCounters(int pay, int gain, int takeOver)
{
    PayOrderMessageManager::shareInstance()->setTheTotalMessageValue(pay);
    GainOrderMessageManager::shareInstance()->setTheTotalMessageValue(gain);
    TakeOverOrderMessageManager::shareInstance()->setTheTotalMessageValue(takeOver);
}

void post(const char *name)
{
    NotificationCenter::defaultCenter().postNotificationName(QLatin1String(name));
}

// value() gives null for an index past the end instead of asserting, and qobject_cast gives null
// for a controller of another type. A frame with fewer or other tabs therefore shows as a null
// stack.
BaseNavigationController *stackAt(BaseTabBarController *tabs, int index)
{
    return qobject_cast<BaseNavigationController *>(tabs->viewControllers().value(index));
}
} // namespace

class TabFrameTest : public QObject
{
    Q_OBJECT
private:
    // Created anew in init. It is reset last in cleanup, after the window is deleted and the
    // counters and member are cleared.
    std::unique_ptr<TestEnvironment> m_env;
    // A QPointer, so cleanup's delete is on null, and does nothing, when a test showed no window
    // or the window is already gone.
    QPointer<Window> m_window;

    // A tab frame as the login makes it: the root of a shown window.
    BaseTabBarController *showTabFrame()
    {
        auto *tabs = new BaseTabBarController;
        // Only the window is deleted, in cleanup; tabs is never deleted on its own here.
        m_window = new Window;
        m_window->setRootViewController(tabs);
        m_window->makeKeyAndVisible();
        return tabs;
    }

private Q_SLOTS:
    // Shown once for the whole case, before the first test runs.
    void initTestCase() { Screen::mainScreen()->show(); }
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        setCounters(0, 0, 0);
    }
    void cleanup()
    {
        delete m_window.data();
        setCounters(0, 0, 0);
        MemberManager::shareInstance()->setMember(nullptr);
        m_env.reset();
    }

    // The expected x values fit (index + 0.7) × barWidth / 4, rounded to a whole pixel. At 320
    // wide, item 3 gives 3.7 × 80 = 296. At 375 wide it gives 3.7 × 93.75 = 346.875, so 347. In
    // every row y is 5 and the dot is 8 by 8.
    void dotPosition_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("barWidth");
        QTest::addColumn<int>("barHeight");
        QTest::addColumn<QPoint>("origin");
        QTest::newRow("item 3, 320 wide") << 3 << 320 << 49 << QPoint(296, 5);
        QTest::newRow("item 0, 320 wide") << 0 << 320 << 49 << QPoint(56, 5);
        QTest::newRow("item 3, 375 wide") << 3 << 375 << 49 << QPoint(347, 5);
        QTest::newRow("item 1, 414 wide") << 1 << 414 << 49 << QPoint(176, 5);
    }
    void dotPosition()
    {
        QFETCH(int, index);
        QFETCH(int, barWidth);
        QFETCH(int, barHeight);
        QFETCH(QPoint, origin);
        // A bare bar, outside any frame, so only the size it is given decides where the dot goes.
        TabBar bar;
        bar.resize(barWidth, barHeight);
        TabBarBadge::showBadgeOnItemIndex(&bar, index);
        QWidget *dot = TabBarBadge::badgeOnItemIndex(&bar, index);
        QVERIFY(dot);
        QCOMPARE(dot->geometry(), QRect(origin, QSize(8, 8)));
    }

    void dotIsOnePerItemAndRemovable()
    {
        TabBar bar;
        bar.resize(375, 49);
        TabBarBadge::showBadgeOnItemIndex(&bar, 3);
        TabBarBadge::showBadgeOnItemIndex(&bar, 3);
        TabBarBadge::showBadgeOnItemIndex(&bar, 1);
        // Counts the direct children of the bar tagged kTagBase + index, which are that item's
        // dots. Item 3 was shown twice and must still have just one.
        const auto dotsOf = [&bar](int index) {
            int count = 0;
            for (QWidget *child : bar.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                count += ViewTag::tag(child) == TabBarBadge::kTagBase + index ? 1 : 0;
            return count;
        };
        QCOMPARE(dotsOf(3), 1);
        // Shown again on a bar of another size, the item's dot takes that bar's place.
        bar.resize(414, 49);
        TabBarBadge::showBadgeOnItemIndex(&bar, 1);
        // At 414 wide, item 1 gives 1.7 × 103.5 = 175.95, so 176. Its 375-wide place was 1.7 ×
        // 93.75 ≈ 159, so the dot was moved, not left there.
        QCOMPARE(TabBarBadge::badgeOnItemIndex(&bar, 1)->geometry(), QRect(176, 5, 8, 8));
        TabBarBadge::hideBadgeOnItemIndex(&bar, 3);
        QVERIFY(!TabBarBadge::badgeOnItemIndex(&bar, 3));
        QVERIFY(TabBarBadge::badgeOnItemIndex(&bar, 1)); // other items keep theirs
    }

    void fourStacksInTabOrder()
    {
        BaseTabBarController *tabs = showTabFrame();
        const QList<ViewController *> stacks = tabs->viewControllers();
        QCOMPARE(stacks.size(), 4);
        // The tab names in order: home, account management, finance management, archive
        // management.
        const QStringList titles{QStringLiteral("首页"), QStringLiteral("账户管理"), QStringLiteral("财务管理"),
                                 QStringLiteral("档案管理")};
        for (int i = 0; i < 4; ++i) {
            BaseNavigationController *stack = stackAt(tabs, i);
            QVERIFY(stack);
            // Each stack holds only its root controller when the frame is new.
            QCOMPARE(stack->viewControllers().size(), 1);
            QCOMPARE(stack->tabBarItem()->title(), titles.at(i));
            QVERIFY(!stack->tabBarItem()->image().isNull());
            QVERIFY(!stack->tabBarItem()->selectedImage().isNull());
        }
        QVERIFY(qobject_cast<HomeController *>(stackAt(tabs, 0)->topViewController()));
        QVERIFY(qobject_cast<AccountController *>(stackAt(tabs, 1)->topViewController()));
        QVERIFY(qobject_cast<FinanceController *>(stackAt(tabs, 2)->topViewController()));
        QVERIFY(qobject_cast<ArchiveController *>(stackAt(tabs, 3)->topViewController()));
        // The frame opens on the home tab, with a red tint on an opaque bar.
        QCOMPARE(tabs->selectedIndex(), 0);
        QCOMPARE(tabs->tabBar()->tintColor(), QColor(Qt::red));
        QVERIFY(!tabs->tabBar()->isTranslucent());
    }

    // The badge shows the sum of the three counters: empty at a total of zero or less, the number
    // up to 99, and "99+" from 100. In "negative total", -5 + 2 + 0 = -3, so the badge is empty.
    // In the last row the total is 4294967295. Summed in a 32-bit int it wraps to -1, which would
    // give an empty badge, so "99+" requires a wider sum.
    void accountBadgeText_data()
    {
        QTest::addColumn<int>("pay");
        QTest::addColumn<int>("gain");
        QTest::addColumn<int>("takeOver");
        QTest::addColumn<QString>("badge");
        QTest::newRow("all zero") << 0 << 0 << 0 << QString();
        QTest::newRow("one") << 0 << 1 << 0 << QStringLiteral("1");
        QTest::newRow("99") << 50 << 49 << 0 << QStringLiteral("99");
        QTest::newRow("100") << 60 << 30 << 10 << QStringLiteral("99+");
        QTest::newRow("negative total") << -5 << 2 << 0 << QString();
        QTest::newRow("beyond 32 bits") << 2147483647 << 2147483647 << 1 << QStringLiteral("99+");
    }
    void accountBadgeText()
    {
        QFETCH(int, pay);
        QFETCH(int, gain);
        QFETCH(int, takeOver);
        QFETCH(QString, badge);
        setCounters(pay, gain, takeOver);
        // At creation...
        BaseTabBarController *tabs = showTabFrame();
        QCOMPARE(stackAt(tabs, 1)->tabBarItem()->badgeValue(), badge);
        // ...and on a recount.
        setCounters(0, 0, 0);
        post("RefreshAccountTabbarAndHeaderBadge");
        QCOMPARE(stackAt(tabs, 1)->tabBarItem()->badgeValue(), QString());
        setCounters(pay, gain, takeOver);
        // Either notification name is expected to trigger the recount.
        post("RemoteNotification_TakeOver");
        QCOMPARE(stackAt(tabs, 1)->tabBarItem()->badgeValue(), badge);
    }

    void storedNotificationRaisesTheBadge()
    {
        Member member;
        member.memberId = QStringLiteral("4711");
        // The member is set before the pay manager starts, and the cached row below carries the
        // same member id.
        MemberManager::shareInstance()->setMember(member);
        PayOrderMessageManager::shareInstance()->start();
        BaseTabBarController *tabs = showTabFrame();
        // No stored rows yet, so no badge.
        QCOMPARE(stackAt(tabs, 1)->tabBarItem()->badgeValue(), QString());

        MessageModel row;
        row.setTheMemberId(QStringLiteral("4711"));
        row.setTheMessageType(1);
        row.setTheFatherOrderId(QStringLiteral("R1"));
        row.setTheChildOrderId(QStringLiteral("C1"));
        PayOrderMessageManager::shareInstance()->insertCacheMessage(row);
        // The badge goes from empty to 1 only after this post, so the count is expected to be read
        // when the notification arrives.
        post("RemoteNotification_PayAndGain");
        QCOMPARE(stackAt(tabs, 1)->tabBarItem()->badgeValue(), QStringLiteral("1"));
    }

    void storedFlagShowsTheDotAtCreation_data()
    {
        QTest::addColumn<bool>("archive");
        QTest::addColumn<bool>("evaluation");
        QTest::newRow("none") << false << false;
        QTest::newRow("archive") << true << false;
        QTest::newRow("evaluation") << false << true;
    }
    void storedFlagShowsTheDotAtCreation()
    {
        QFETCH(bool, archive);
        QFETCH(bool, evaluation);
        // Either flag alone must put the dot on item 3 at construction; with neither, there must
        // be no dot.
        if (archive)
            ArchiveControllerHelper::saveArchiveMessageTag();
        if (evaluation)
            ArchiveControllerHelper::saveEvaluationMessageTag();
        // No window owns this frame, so the test deletes it itself.
        auto *tabs = new BaseTabBarController; // not even shown yet
        QCOMPARE(TabBarBadge::badgeOnItemIndex(tabs->tabBar(), 3) != nullptr, archive || evaluation);
        delete tabs;
    }

    void archivePushesShowTheDotWhereverTheMemberIs_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("archive") << QStringLiteral("RemoteNotification_Archive");
        QTest::newRow("evaluation") << QStringLiteral("RemoteNotification_Evaluation");
    }
    void archivePushesShowTheDotWhereverTheMemberIs()
    {
        QFETCH(QString, name);
        BaseTabBarController *tabs = showTabFrame();
        QVERIFY(!TabBarBadge::badgeOnItemIndex(tabs->tabBar(), 3));
        // The router stores the flag before it posts.
        if (name.endsWith(QLatin1String("Archive")))
            ArchiveControllerHelper::saveArchiveMessageTag();
        else
            ArchiveControllerHelper::saveEvaluationMessageTag();
        // The dot is expected right after the post, while the home tab is still the selected one.
        NotificationCenter::defaultCenter().postNotificationName(name);
        QVERIFY(TabBarBadge::badgeOnItemIndex(tabs->tabBar(), 3));
    }

    void archiveTabClearsTheDot()
    {
        BaseTabBarController *tabs = showTabFrame();
        auto *archive = qobject_cast<ArchiveController *>(stackAt(tabs, 3)->topViewController());
        QVERIFY(archive);
        // Both flags are set, so the dot must stay until both are cleared.
        ArchiveControllerHelper::saveArchiveMessageTag();
        ArchiveControllerHelper::saveEvaluationMessageTag();
        post("RemoteNotification_Archive");
        post("RemoteNotification_Evaluation");
        QVERIFY(TabBarBadge::badgeOnItemIndex(tabs->tabBar(), 3));

        // Opening the messages clears one flag; the evaluation keeps the dot.
        tabs->setSelectedIndex(3);
        // Called with no sender; it must still clear the archive flag. The remaining evaluation
        // flag keeps the dot.
        archive->rightbarButtonItemOnclick(nullptr);
        QVERIFY(!ArchiveControllerHelper::isHaveArchiveMessageTag());
        QVERIFY(TabBarBadge::badgeOnItemIndex(tabs->tabBar(), 3));
        // The evaluation history has loaded: no flag left, no dot.
        archive->didFinishLoadEvaluationFromServer();
        QVERIFY(!ArchiveControllerHelper::isHaveEvaluationMessageTag());
        QVERIFY(!TabBarBadge::badgeOnItemIndex(tabs->tabBar(), 3));
        // The flags outlive the frame in the user defaults.
        QVERIFY(!UserDefaults::standardUserDefaults().hasKey(QStringLiteral("RemoteNotification_Archive_Tag")));
    }

    void archiveTabFollowsPushesBeforeItIsShown()
    {
        BaseTabBarController *tabs = showTabFrame();
        auto *archive = qobject_cast<ArchiveController *>(stackAt(tabs, 3)->topViewController());
        // The archive screen's view has not been loaded yet.
        QVERIFY(!archive->isViewLoaded());
        post("RemoteNotification_Archive");
        QVERIFY(ArchiveControllerHelper::isHaveArchiveMessageTag());
        // Even so, the push sets the flag, gives the archive screen its right bar button and
        // raises the dot.
        QVERIFY(archive->navigationItem()->rightBarButtonItem());
        QVERIFY(TabBarBadge::badgeOnItemIndex(tabs->tabBar(), 3));
    }

    void flagsReadAsStoredValues()
    {
        // The combined tab-bar flag is true when only the evaluation flag is stored, and false
        // again once it is deleted.
        QVERIFY(!ArchiveControllerHelper::isHaveTabbarMessageTag());
        ArchiveControllerHelper::saveEvaluationMessageTag();
        QVERIFY(ArchiveControllerHelper::isHaveTabbarMessageTag());
        QVERIFY(!ArchiveControllerHelper::isHaveArchiveMessageTag());
        // Kept across a restart: read from a fresh store over the same folder.
        UserDefaults reopened(UserDefaults::standardUserDefaults().fileName());
        // The key the evaluation flag is kept under, read through a second store opened on the
        // same file.
        QVERIFY(reopened.boolForKey(QStringLiteral("RemoteNotification_Evaluation_Tag")));
        ArchiveControllerHelper::deleteEvaluationMessageTag();
        QVERIFY(!ArchiveControllerHelper::isHaveTabbarMessageTag());
    }

    void pushedScreensGetTheBackButtonAndHideTheBar()
    {
        BaseTabBarController *tabs = showTabFrame();
        BaseNavigationController *stack = stackAt(tabs, 0);
        ViewController *root = stack->topViewController();
        // A root screen gets no back button, and the tab bar stays visible.
        QVERIFY(!root->navigationItem()->leftBarButtonItem());
        QVERIFY(!tabs->isTabBarHidden());

        auto *pushed = new ViewController;
        // Pushed without animation, so the checks below can run at once.
        stack->pushViewController(pushed, false);
        QVERIFY(pushed->hidesBottomBarWhenPushed());
        QVERIFY(tabs->isTabBarHidden());
        BarButtonItem *back = pushed->navigationItem()->leftBarButtonItem();
        QVERIFY(back);
        auto *button = qobject_cast<QPushButton *>(back->customView());
        QVERIFY(button);
        // The back button is a 44 by 44 push button with an icon, set as the custom view of the
        // left bar item.
        QCOMPARE(button->size(), QSize(44, 44));
        QVERIFY(!button->icon().isNull());

        // Clicking back must pop to the root screen and bring the tab bar back.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(stack->topViewController(), root);
        QVERIFY(!tabs->isTabBarHidden());
    }

    void financeTabForgetsItsLastLoad()
    {
        // Any stored value will do here: constructing a FinanceController alone must remove the
        // key.
        UserDefaults::standardUserDefaults().setObject(1765000000.0, QStringLiteral("FinancialCurrentLocalTime"));
        FinanceController finance;
        QVERIFY(!UserDefaults::standardUserDefaults().hasKey(QStringLiteral("FinancialCurrentLocalTime")));
    }
};

REGISTER_TEST(TabFrameTest);
#include "TabFrameTest.moc"
