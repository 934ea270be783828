/*
 * Tests HomeController as it sits inside the real app shell, where AppDelegate launches,
 * BaseTabBarController is the window root and the home screen is the root of the first tab's
 * navigation stack. The tests cover header texts and block layout, tool grid navigation, tool
 * badges fed by HomeMessageManager from stored events, redraws on notifications and on coming
 * back, the logout confirmation, and the tip line with its UserDefaults cache. Each test gets a
 * fresh Fixture, a push socket setting with a random suffix, stubbed constants, tip and logout
 * replies, and a logged-in sample member. Cleanup drops the delegate before the fixture, then
 * clears the setting override.
 */
#include "HomeTestSupport.h"
#include "TestRegistry.h"

#include "home/CustomWalletButton.h"
#include "home/HomeController.h"
#include "home/HomeFinancialButton.h"
#include "home/HomeFinancialTipView.h"
#include "home/HomeFinancialView.h"
#include "home/HomeHeadView.h"
#include "home/HomeOperationView.h"
#include "home/HomeToolButton.h"
#include "home/HomeToolView.h"
#include "home/WalletToolView.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/NotificationCenter.h"
#include "platform/SoundPlayer.h"
#include "platform/UserDefaults.h"
#include "shell/AppDelegate.h"
#include "shell/BaseTabBarController.h"
#include "login/LoginController.h"
#include "store/BadgeLabel.h"

#include <QPushButton>
#include <QScrollArea>
#include <QUuid>

using namespace HomeTestSupport;

namespace {
// The tip request path, and the text the tip line shows when no tip is cached and no usable tip
// has arrived.
const QString kTipPath = QStringLiteral("tParameterGet.thtml");
const QString kDefaultTip = QStringLiteral("晨帆广场是一个虚拟平台，仅供娱乐！");

// Pushed screens give their title either as a label in the title view or as the plain title; the
// label wins when present.
QString titleOf(ViewController *controller)
{
    if (auto *label = qobject_cast<QLabel *>(controller->navigationItem()->titleView()))
        return label->text();
    return controller->navigationItem()->title();
}

// Money labels in strip order: P, G, M wallets, then tickets. Amounts show without decimals, e.g.
// 3680.5 shows "3680" and 920.25 shows "920".
QStringList stripTexts(HomeHeadView *head)
{
    WalletToolView *strip = head->theWalletToolView();
    return {strip->thePWalletButton()->theMoneyLabel()->text(), strip->theGWalletButton()->theMoneyLabel()->text(),
            strip->theMWalletButton()->theMoneyLabel()->text(), strip->theTicketButton()->theMoneyLabel()->text()};
}
} // namespace

class HomeControllerTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<Fixture> m_fixture;
    std::unique_ptr<AppDelegate> m_delegate;
    // QPointer, so a tab frame deleted with the window reads as null.
    QPointer<BaseTabBarController> m_tabs;

    FakeService *service() const { return m_fixture->service.get(); }

    // The app launched, the member logged in and the tab frame in the window, as after a login.
    HomeController *showHomeTab()
    {
        // Launches the app, then installs a new tab frame as root, as happens after login; the
        // home controller is read back from the first tab rather than created here.
        m_delegate = std::make_unique<AppDelegate>();
        m_delegate->didFinishLaunchingWithOptions();
        m_tabs = new BaseTabBarController;
        m_delegate->window()->setRootViewController(m_tabs);
        return home();
    }
    NavigationController *homeStack() const
    {
        // The first tab's navigation stack; value(0) yields null when there are no tabs, and
        // qobject_cast passes null through.
        return qobject_cast<NavigationController *>(m_tabs->viewControllers().value(0));
    }
    HomeController *home() const
    {
        return qobject_cast<HomeController *>(homeStack()->viewControllers().value(0));
    }
    // Turns each recorded tip request into a form string, e.g. fields (a,1),(b,2) become
    // "a=1&b=2".
    QStringList tipForms() const
    {
        QStringList forms;
        for (const RecordedRequest &request : service()->requestsTo(kTipPath)) {
            QStringList keys;
            for (const auto &field : request.fields)
                keys << field.first + QLatin1Char('=') + field.second;
            forms << keys.join(QLatin1Char('&'));
        }
        return forms;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Shows the screen once and mutes sound for every test in this class.
        Screen::mainScreen()->show();
        SoundPlayer::sharedPlayer()->setMuted(true);
    }
    void init()
    {
        m_fixture = std::make_unique<Fixture>();
        QVERIFY(m_fixture->started);
        // Gives each test its own push socket name, a fixed prefix plus 12 characters of a new
        // UUID.
        Settings::setOverride(QLatin1String(AppConfig::kPushSocket),
                              QStringLiteral("member-client-home-test-") +
                                  QUuid::createUuid().toString(QUuid::Id128).left(12));
        service()->setJsonReply(QStringLiteral("tConstantList.thtml"), success());
        // The stubbed tip reply is the text the tip line must show once the request completes.
        service()->setJsonReply(kTipPath, success({{QStringLiteral("tip"), QStringLiteral("今晚系统维护")}}));
        service()->setJsonReply(QStringLiteral("tLogout.thtml"), success());
        logIn(sampleMember());
    }
    void cleanup()
    {
        // The delegate and its window go before the fixture that owns the fake service.
        m_delegate.reset();
        m_fixture.reset();
        Settings::setOverride(QLatin1String(AppConfig::kPushSocket), QVariant());
    }

    void homeTabShowsTheMemberAndItsBlocks()
    {
        HomeController *controller = showHomeTab();
        QVERIFY(controller);
        QVERIFY(controller->isAppeared());
        QVERIFY(homeStack()->isNavigationBarHidden());
        QCOMPARE(Screen::mainScreen()->statusBarStyle(), Screen::StatusBarStyle::LightContent);

        HomeHeadView *head = controller->homeHeadView();
        QCOMPARE(head->theNameLabel()->text(), QStringLiteral("小明"));
        QCOMPARE(head->theSignLabel()->text(), QStringLiteral("诚信交易，按时付款"));
        // The sample member's strip: 12500, 3680, 920 and 6 tickets, decimals dropped.
        QCOMPARE(stripTexts(head), (QStringList{"12500", "3680", "920", "6"}));
        QTRY_COMPARE(controller->homeFinancialView()->theTipView()->theTitleLabel()->text(),
                     QStringLiteral("今晚系统维护"));

        // The blocks one below the other, as wide as the screen, the header under the status bar.
        const int w = Screen::mainScreen()->width();
        QCOMPARE(controller->homeContentScrollView()->geometry(), controller->view()->rect());
        QCOMPARE(controller->view()->mapTo(m_delegate->window(), QPoint(0, 0)), QPoint(0, 0));
        QCOMPARE(head->geometry(), QRect(0, 0, w, 180));
        // Worked example for a 375 wide screen: operation block is qRound(70.125) = 70 high at y
        // 180, financial block at 180 + 70 + 12 = 262, tools at 262 + 114 + 12 = 388 and 250 high,
        // content height 388 + 250 + 12 = 650.
        const int operationHeight = qRound(0.187 * w);
        QCOMPARE(controller->homeOperationView()->geometry(), QRect(0, 180, w, operationHeight));
        QCOMPARE(controller->homeFinancialView()->geometry(), QRect(0, 180 + operationHeight + 12, w, 114));
        const int toolTop = 180 + operationHeight + 12 + 114 + 12;
        QCOMPARE(controller->homeToolView()->geometry(), QRect(0, toolTop, w, qRound(2.0 * w / 3)));
        QCOMPARE(controller->homeContentView()->height(), toolTop + qRound(2.0 * w / 3) + 12);

        QStringList titles;
        for (int tag = 0; tag < 6; ++tag)
            titles << controller->homeToolView()->buttonWithTag(tag)->theTitleLabel()->text();
        QCOMPARE(titles, (QStringList{"荣誉榜", "新闻公告", "抽奖专区", "自由市场", "联系客服", "签到"}));
        // One tip request with nothing of its own but the version.
        QCOMPARE(service()->requestsTo(kTipPath).size(), 1);
        const RecordedRequest tip = service()->requestsTo(kTipPath).constFirst();
        QCOMPARE(tip.field(QStringLiteral("interfaceVersion")), QStringLiteral("20160305"));
        // Every field of the tip request must be one of the five common ones; the failing name is
        // printed.
        for (const auto &field : tip.fields)
            QVERIFY2(QStringList({"interfaceVersion", "skey", "phoneType", "token", "memberId"}).contains(field.first),
                     qPrintable(field.first));
    }

    void memberAreaOpensTheArchiveTab()
    {
        HomeController *controller = showHomeTab();
        QTest::mouseClick(controller->homeHeadView()->theBgButton(), Qt::LeftButton);
        // The member area switches to the fourth tab (index 3) without pushing anything on the
        // home stack.
        QCOMPARE(m_tabs->selectedIndex(), 3);
        QCOMPARE(homeStack()->viewControllers().size(), 1);
    }

    void logoutAsksBeforeItSendsAnything()
    {
        HomeController *controller = showHomeTab();
        QTest::mouseClick(controller->homeHeadView()->theLogoutButton(), Qt::LeftButton);
        CustomAlertView *alert = shownAlert();
        QVERIFY(alert);
        QCOMPARE(alert->titleText(), QStringLiteral("提示"));
        QCOMPARE(alert->detailText(), QStringLiteral("确定要退出登录吗？"));
        QCOMPARE(alert->cancelButtonTitle(), QStringLiteral("取消"));
        QCOMPARE(alert->otherButtonTitles(), QStringList{QStringLiteral("确定")});
        // Index 0 is the cancel button. Waiting for transfers to end ensures no logout request
        // went out late before the count is checked.
        QTest::mouseClick(alert->buttonAtIndex(0), Qt::LeftButton);
        QTRY_VERIFY(!shownAlert());
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(service()->requestCount(QStringLiteral("tLogout.thtml")), 0);
        QVERIFY(MemberManager::shareInstance()->member());

        QTest::mouseClick(controller->homeHeadView()->theLogoutButton(), Qt::LeftButton);
        alert = shownAlert();
        QVERIFY(alert);
        // Index 1 confirms. The logout request goes out, the member is cleared, and the window
        // root becomes a navigation stack whose first screen is LoginController.
        QTest::mouseClick(alert->buttonAtIndex(1), Qt::LeftButton);
        QTRY_COMPARE(service()->requestCount(QStringLiteral("tLogout.thtml")), 1);
        QTRY_VERIFY(!MemberManager::shareInstance()->member());
        auto *stack = qobject_cast<NavigationController *>(m_delegate->window()->rootViewController());
        QVERIFY(stack);
        QVERIFY(qobject_cast<LoginController *>(stack->viewControllers().value(0)));
    }

    void stripAndFinancialButtonsChangeNothing()
    {
        HomeController *controller = showHomeTab();
        // Waits for the initial tip request and all transfers first, so the baseline request count
        // already includes it.
        QTRY_COMPARE(service()->requestCount(kTipPath), 1);
        QVERIFY(FakeService::waitForTransfersToEnd());
        const int requests = service()->requestCount();
        HomeHeadView *head = controller->homeHeadView();
        const QStringList before = stripTexts(head);
        WalletToolView *strip = head->theWalletToolView();
        for (QAbstractButton *button : QList<QAbstractButton *>{
                 strip->thePWalletButton(), strip->theGWalletButton(), strip->theMWalletButton(),
                 strip->theTicketButton(), controller->homeFinancialView()->theShopButton(),
                 controller->homeFinancialView()->theTransactionsButton()})
            QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(stripTexts(head), before);
        QCOMPARE(m_tabs->selectedIndex(), 0);
        QCOMPARE(homeStack()->viewControllers().size(), 1);
        QVERIFY(!shownAlert());
        // None of these six buttons sent a request, switched tab, pushed a screen or changed the
        // strip.
        QCOMPARE(service()->requestCount(), requests);
    }

    void toolsPushTheirScreens_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("title");
        QTest::newRow("honour roll") << 0 << QStringLiteral("荣誉榜");
        QTest::newRow("news") << 1 << QStringLiteral("新闻公告");
        // Pushed titles need not match the grid labels; tag 2 and tag 5 push screens titled
        // differently from their buttons.
        QTest::newRow("lucky draw") << 2 << QStringLiteral("抽奖");
        QTest::newRow("free market") << 3 << QStringLiteral("自由市场");
        QTest::newRow("customer service") << 4 << QStringLiteral("联系客服");
        QTest::newRow("check-in") << 5 << QStringLiteral("每日来签到，签到就赚到");
    }
    void toolsPushTheirScreens()
    {
        QFETCH(int, tag);
        QFETCH(QString, title);
        HomeController *controller = showHomeTab();
        QTest::mouseClick(controller->homeToolView()->buttonWithTag(tag), Qt::LeftButton);
        QCOMPARE(homeStack()->viewControllers().size(), 2);
        ViewController *pushed = homeStack()->topViewController();
        QCOMPARE(titleOf(pushed), title);
        QTRY_VERIFY(pushed->isAppeared());
        QVERIFY(!homeStack()->isNavigationBarHidden());

        // Back on the home tab the bar hides again; a second tap makes a new screen.
        homeStack()->popViewControllerAnimated(false);
        QTRY_VERIFY(controller->isAppeared());
        QVERIFY(homeStack()->isNavigationBarHidden());
        QPointer<ViewController> first = pushed;
        QTest::mouseClick(controller->homeToolView()->buttonWithTag(tag), Qt::LeftButton);
        // The first screen was deleted on pop, so its address may be reused by the new one; a null
        // QPointer is accepted for that case.
        QVERIFY(homeStack()->topViewController() != first.data() || first.isNull());
        // Tags outside 0..5, such as 6 and -1, push nothing, leaving the stack at two screens.
        controller->theHomeToolViewDidOnclickWithType(6);
        controller->theHomeToolViewDidOnclickWithType(-1);
        QCOMPARE(homeStack()->viewControllers().size(), 2);
    }

    void badgesShowTheStoredCounts_data()
    {
        QTest::addColumn<int>("pushType");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("shown");
        // Each row maps a push type to the grid tag whose badge shows it, e.g. type 12 to tag 1; a
        // count of 120 shows as "99+".
        QTest::newRow("three news") << 12 << 3 << 1 << QStringLiteral("3");
        QTest::newRow("120 news") << 12 << 120 << 1 << QStringLiteral("99+");
        QTest::newRow("honour") << 5 << 1 << 0 << QStringLiteral("1");
        QTest::newRow("luck") << 14 << 2 << 2 << QStringLiteral("2");
        QTest::newRow("market") << 15 << 4 << 3 << QStringLiteral("4");
        QTest::newRow("service") << 13 << 5 << 4 << QStringLiteral("5");
    }
    void badgesShowTheStoredCounts()
    {
        QFETCH(int, pushType);
        QFETCH(int, count);
        QFETCH(int, tag);
        QFETCH(QString, shown);
        // Events are stored and the manager started before the screen is built, so the grid draws
        // these counts when it appears.
        storeHomeEvents(pushType, count);
        HomeMessageManager::shareInstance()->start();
        HomeController *controller = showHomeTab();
        HomeToolView *tools = controller->homeToolView();
        for (int other = 0; other < 6; ++other) {
            BadgeLabel *badge = tools->buttonWithTag(other)->theBadgeLabel();
            // Only the tool mapped to the push type shows a badge; the other five stay hidden.
            QCOMPARE(badgeShown(badge), other == tag);
        }
        QCOMPARE(tools->buttonWithTag(tag)->theBadgeLabel()->text(), shown);

        // The tap opens the tool, hides its badge and deletes its events for good.
        QTest::mouseClick(tools->buttonWithTag(tag), Qt::LeftButton);
        QCOMPARE(homeStack()->viewControllers().size(), 2);
        QVERIFY(!badgeShown(tools->buttonWithTag(tag)->theBadgeLabel()));
        // Restarting the manager and redrawing still shows no badge, so the tap deleted the stored
        // events rather than only hiding the badge.
        HomeMessageManager::shareInstance()->start();
        tools->updateHomeToolViewBadgeValue();
        QVERIFY(!badgeShown(tools->buttonWithTag(tag)->theBadgeLabel()));
    }

    void checkInDeletesNothingAndNeverShowsABadge()
    {
        // Two events each for the five badge types.
        for (int pushType : {5, 12, 13, 14, 15})
            storeHomeEvents(pushType, 2);
        HomeMessageManager::shareInstance()->start();
        HomeController *controller = showHomeTab();
        HomeToolButton *sign = controller->homeToolView()->theSignButton();
        QVERIFY(!badgeShown(sign->theBadgeLabel()));
        QTest::mouseClick(sign, Qt::LeftButton);
        HomeMessageManager *manager = HomeMessageManager::shareInstance();
        manager->start();
        // After tapping check-in, all five counts are still 2, so check-in deletes no events.
        QCOMPARE((QList<int>{manager->theHonorBadge(), manager->theNewsBadge(), manager->theLuckBadge(),
                             manager->theMarketBadge(), manager->theServiceBadge()}),
                 (QList<int>{2, 2, 2, 2, 2}));
        QVERIFY(!badgeShown(sign->theBadgeLabel()));
    }

    void gridWithoutDelegateDoesNothing()
    {
        storeHomeEvents(12, 3);
        HomeMessageManager::shareInstance()->start();
        // A bare grid with no delegate. Tapping a tool keeps its badge and leaves its three stored
        // events in place.
        HomeToolView tools;
        tools.resize(375, 250);
        tools.updateHomeToolViewBadgeValue();
        QVERIFY(badgeShown(tools.theNewsButton()->theBadgeLabel()));
        QTest::mouseClick(tools.theNewsButton(), Qt::LeftButton);
        QVERIFY(badgeShown(tools.theNewsButton()->theBadgeLabel()));
        HomeMessageManager::shareInstance()->start();
        QCOMPARE(HomeMessageManager::shareInstance()->theNewsBadge(), 3);
    }

    void notificationsRedrawWhileTheTabShows()
    {
        HomeController *controller = showHomeTab();
        HomeToolView *tools = controller->homeToolView();
        QVERIFY(!badgeShown(tools->theHonorButton()->theBadgeLabel()));

        // The push router stores an honour event and posts.
        storeHomeEvents(5, 1);
        // The home notification redraws the badges at once; the check runs without waiting.
        NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("RemoteNotification_Home"));
        QVERIFY(badgeShown(tools->theHonorButton()->theBadgeLabel()));

        // A fresh member from the server.
        Member fresh = sampleMember();
        fresh.pWallet = 20000.4;
        fresh.tTicket = 9;
        MemberManager::shareInstance()->setMember(fresh);
        // The value-changed notification redraws the strip from the new member: 20000.4 shows
        // "20000" and tickets show 9.
        NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("RemoteNotification_ValueChanged"));
        QCOMPARE(stripTexts(controller->homeHeadView()), (QStringList{"20000", "3680", "920", "9"}));
    }

    void comingBackRedrawsTheHeaderButNotTheBadges()
    {
        HomeController *controller = showHomeTab();
        QTest::mouseClick(controller->homeToolView()->theSignButton(), Qt::LeftButton);
        // Check-in pushes its screen, so home is no longer appeared while the changes below
        // arrive.
        QTRY_VERIFY(!controller->isAppeared());

        // Changes that arrive without a notification.
        Member fresh = sampleMember();
        fresh.theName = QStringLiteral("小红");
        fresh.mWallet = 77;
        MemberManager::shareInstance()->setMember(fresh);
        storeHomeEvents(12, 2);
        HomeMessageManager::shareInstance()->start();

        homeStack()->popViewControllerAnimated(false);
        QTRY_VERIFY(controller->isAppeared());
        QCOMPARE(controller->homeHeadView()->theNameLabel()->text(), QStringLiteral("小红"));
        QCOMPARE(stripTexts(controller->homeHeadView()).at(2), QStringLiteral("77"));
        // Coming back redraws the name and the M wallet ("77"), but the news event stored
        // meanwhile shows no badge.
        QVERIFY(!badgeShown(controller->homeToolView()->theNewsButton()->theBadgeLabel()));
    }

    void noMemberLeavesTheHeader()
    {
        HomeController *controller = showHomeTab();
        const QStringList before = stripTexts(controller->homeHeadView());
        // A null member followed by the value-changed notification leaves the header as it was,
        // name included.
        MemberManager::shareInstance()->setMember(std::shared_ptr<Member>());
        NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("RemoteNotification_ValueChanged"));
        QCOMPARE(stripTexts(controller->homeHeadView()), before);
        QCOMPARE(controller->homeHeadView()->theNameLabel()->text(), QStringLiteral("小明"));
    }

    void tipLineAndItsCache_data()
    {
        QTest::addColumn<QString>("cached");   // null: nothing cached before
        QTest::addColumn<QByteArray>("reply"); // null: the request fails
        QTest::addColumn<QString>("shownAfterReply");
        QTest::addColumn<QString>("nextScreenStarts");
        const QString old = QStringLiteral("上周的提示");
        auto tip = [](const QJsonValue &value) { return success({{QStringLiteral("tip"), value}}); };
        // Rows cover: a new tip replaces the line and the cache; empty, null or missing tips blank
        // the line but keep an existing cache; a number tip shows as text ("42"); with no cache,
        // an empty tip leaves the default for the next screen; a failed request keeps the cached
        // or default text.
        QTest::newRow("no cache, a tip") << QString() << tip(QStringLiteral("新提示")) << QStringLiteral("新提示")
                                         << QStringLiteral("新提示");
        QTest::newRow("cache, a newer tip") << old << tip(QStringLiteral("新提示")) << QStringLiteral("新提示")
                                            << QStringLiteral("新提示");
        QTest::newRow("empty tip blanks the line") << old << tip(QStringLiteral("")) << QString() << old;
        QTest::newRow("null tip") << old << tip(QJsonValue::Null) << QString() << old;
        QTest::newRow("no tip key") << old << success() << QString() << old;
        QTest::newRow("a number tip") << QString() << tip(42) << QStringLiteral("42") << QStringLiteral("42");
        QTest::newRow("no cache, empty tip") << QString() << tip(QStringLiteral("")) << QString() << kDefaultTip;
        QTest::newRow("failed request keeps the cache") << old << QByteArray() << old << old;
        QTest::newRow("failed request, no cache") << QString() << QByteArray() << kDefaultTip << kDefaultTip;
    }
    void tipLineAndItsCache()
    {
        QFETCH(QString, cached);
        QFETCH(QByteArray, reply);
        QFETCH(QString, shownAfterReply);
        QFETCH(QString, nextScreenStarts);
        // Seeds the cache only for rows that have one; otherwise the default tip is expected
        // first.
        if (!cached.isNull())
            UserDefaults::standardUserDefaults().setObject(cached, QLatin1String(HomeFinancialTipView::kTipKey));
        // A null reply row stands for a failed request, answered with a failure reply.
        service()->setJsonReply(kTipPath, reply.isNull() ? failure(QStringLiteral("参数错误")) : reply);

        // Built outside the tab shell; view() loads it, which shows the cached or default tip at
        // once and sends one tip request.
        auto first = std::make_unique<HomeController>();
        first->view();
        QLabel *line = first->homeFinancialView()->theTipView()->theTitleLabel();
        QCOMPARE(line->text(), cached.isNull() ? kDefaultTip : cached);
        QTRY_COMPARE(service()->requestCount(kTipPath), 1);
        QTRY_COMPARE(line->text(), shownAfterReply);
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(line->text(), shownAfterReply);
        QCOMPARE(service()->requestCount(kTipPath), 1); // never retried

        // A second controller starts from whatever the first left in the cache, e.g. the old tip
        // after an empty reply.
        auto second = std::make_unique<HomeController>();
        second->view();
        QCOMPARE(second->homeFinancialView()->theTipView()->theTitleLabel()->text(), nextScreenStarts);
    }
};

REGISTER_TEST(HomeControllerTest);
#include "HomeControllerTest.moc"
