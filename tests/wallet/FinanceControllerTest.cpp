/*
 * Drives FinanceController inside a real tab frame against a FakeService that scripts replies for
 * the daily-earnings endpoint. init points the base URL at the fake service and logs in member
 * 4711. showFinanceTab builds the window, tab bar and navigation stack with finance as the second
 * tab, and switchAwayAndBack makes the screen appear again. On appearance the controller draws the
 * cached model and fetches when it has no stamp or the stamp is more than two hours old, showing a
 * HUD meanwhile. A success replaces the cache for that member and writes the shared stamp that
 * stamp() reads, while the failures tested here leave cache, chart and stamp as they were.
 */
#include "FakeService.h"
#include "FinanceTestSupport.h"
#include "ScreenTestHelpers.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "network/AppConfig.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/TabBarController.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "session/MemberManager.h"
#include "shell/BaseNavigationController.h"
#include "ui/ProgressHUD.h"
#include "wallet/FinanceChartView.h"
#include "wallet/FinanceController.h"
#include "wallet/FinanceHelper.h"
#include "wallet/FinanceMoneyView.h"
#include "wallet/FinanceShareTicketView.h"
#include "wallet/FinanceToolCustomButton.h"
#include "wallet/FinanceToolView.h"
#include "wallet/HarvestDetailListVC.h"
#include "wallet/ShareDetailListVC.h"
#include "wallet/ShareTicketsVC.h"
#include "wallet/TakeoverDetailListVC.h"
#include "wallet/WalletFlowGListVC.h"
#include "wallet/WalletFlowMListVC.h"
#include "wallet/WalletFlowPListVC.h"
#include "platform/NavigationItem.h"

#include <QLabel>
#include <QTest>

using ScreenTest::shownHudTexts;

namespace {
// Path of the daily-earnings request; replies, request counts and recorded requests are all keyed
// by it.
const QString kEndpoint = QStringLiteral("tuBonusDailyEarningsListForMe.tuhtml");

// Builds a member with the fields the header shows: the ticket count and the month's payout and
// harvest totals.
Member memberWith(const QString &id, int tickets, double payout, double harvest)
{
    Member member;
    member.memberId = id;
    member.tTicket = tickets;
    member.monthTotalPayout = payout;
    member.monthTotalHarvest = harvest;
    return member;
}

// A successful model whose days carry month text 12 and start at day 1, saved before the screen
// loads so that it serves as the cache.
BonusDailyEarningsListForMeModel cachedModel(const QList<double> &counts)
{
    BonusDailyEarningsListForMeModel model;
    model.result = QStringLiteral("success");
    model.bonusDailyEarningList = daysWithCounts(counts, QStringLiteral("12"), 1);
    return model;
}

// The stamp FinanceHelper keeps under its current-local-time key; a null string means none is
// stored.
QString stamp()
{
    return UserDefaults::standardUserDefaults().stringForKey(QLatin1String(FinanceHelper::kCurrentLocalTimeKey));
}

// The text of a screen's title view.
QString titleOf(ViewController *screen)
{
    auto *label = qobject_cast<QLabel *>(screen->navigationItem()->titleView());
    return label ? label->text() : QString();
}

// Counts of the model cached for the member, or an empty list when no model is cached.
QList<double> cachedCounts(const QString &memberId)
{
    QList<double> counts;
    if (const auto model = FinanceHelper::loadBonusDailyEarningsListForMeModelWithMemberId(memberId)) {
        for (const BonusDailyEarningList &day : model->bonusDailyEarningList)
            counts << day.theCount;
    }
    return counts;
}
} // namespace

class FinanceControllerTest : public QObject
{
    Q_OBJECT
private:
    // Made fresh in init and reset in cleanup, the service before the environment.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<FakeService> m_service;
    // QPointers clear themselves when their objects are destroyed, as happens when cleanup or a
    // test deletes the window.
    QPointer<Window> m_window;
    QPointer<TabBarController> m_tabs;
    QPointer<NavigationController> m_stack;
    QPointer<FinanceController> m_finance;

    // A tab frame with another tab first and the finance tab second, finance selected.
    void showFinanceTab()
    {
        // Wrapping finance in a BaseNavigationController puts its pushes on m_stack, and putting
        // another tab first lets the finance screen disappear and reappear.
        m_finance = new FinanceController;
        m_stack = new BaseNavigationController(m_finance);
        m_tabs = new TabBarController;
        m_tabs->setViewControllers({new NavigationController(new ViewController), m_stack});
        m_window = new Window;
        m_window->setRootViewController(m_tabs);
        m_window->makeKeyAndVisible();
        // Selecting index 1 after the window is shown is what loads the finance screen's view.
        m_tabs->setSelectedIndex(1);
        QVERIFY(m_finance->isViewLoaded());
    }
    // Leaving for the first tab and coming back gives the same screen a new appearance, so its
    // stamp check runs again.
    void switchAwayAndBack()
    {
        m_tabs->setSelectedIndex(0);
        m_tabs->setSelectedIndex(1);
    }
    FinanceChartView *header() const { return m_finance->theChartHeaderView(); }
    QStringList chartValues() const { return header()->theYValueArray(); }
    QString ticketText() const { return header()->theShareTitcketView()->theTicketLabel()->text(); }
    QString payoutText() const { return header()->thePayFinanceMoneyView()->theTitleLabel()->text(); }
    QString harvestText() const { return header()->theGainFinanceMoneyView()->theTitleLabel()->text(); }
    // Polls for up to 5000 ms until at least count requests have reached the endpoint; it returns
    // false on timeout, which QVERIFY turns into a failure.
    bool waitForFetches(int count)
    {
        return QTest::qWaitFor([&] { return m_service->requestCount(kEndpoint) >= count; }, 5000);
    }

private Q_SLOTS:
    // The main screen is shown once for the whole class.
    void initTestCase() { Screen::mainScreen()->show(); }
    void init()
    {
        // Each test starts from a fresh environment and fake service, and the service must start
        // before its base URL is used.
        m_env = std::make_unique<TestEnvironment>();
        m_service = std::make_unique<FakeService>();
        QVERIFY(m_service->start());
        Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), m_service->baseUrl());
        // Member 4711 with 6 tickets, payout 10000 and harvest 8800, which are the numbers the
        // header texts show in later checks.
        MemberManager::shareInstance()->setMember(memberWith(QStringLiteral("4711"), 6, 10000, 8800));
    }
    void cleanup()
    {
        // Every window on the main screen is deleted, including ones a test built itself, so no
        // screen lives on into the next test.
        for (Window *window : Screen::mainScreen()->windows())
            delete window;
        MemberManager::shareInstance()->setMember(nullptr);
        m_service.reset();
        m_env.reset();
    }

    void firstAppearanceDrawsTheCacheThenFetchesAndReplacesIt()
    {
        // The cache holds counts 1, 2, 3 while the reply brings seven days from 0 to 60, so the
        // two drawings can be told apart.
        FinanceHelper::saveBonusDailyEarningsListForMeModel(cachedModel({1, 2, 3}), QStringLiteral("4711"));
        FinanceHelper::saveCurrentLocalTime(); // a stamp from before: the new screen forgets it
        m_service->setReply(kEndpoint, ScriptedReply{200, bonusReply({0, 10, 20, 30, 40, 50, 60}), "application/json", 300});

        showFinanceTab();
        QVERIFY(stamp().isNull());
        // Drawn from the cache at load, while the fetch is under way behind the progress HUD.
        QCOMPARE(chartValues(), QStringList({QStringLiteral("1.00"), QStringLiteral("2.00"), QStringLiteral("3.00")}));
        // The x label wraps month and day each in Unicode isolates, here month 12 and day 1 from
        // the cache.
        QCOMPARE(header()->theXValueArray().first(), QStringLiteral("\u206812\u2069.\u20681\u2069"));
        QCOMPARE(shownHudTexts(), QStringList{QStringLiteral("加载中...")});
        // Ticket count and totals come from member 4711 set in init.
        QCOMPARE(ticketText(), QStringLiteral("分享券x6"));
        QCOMPARE(payoutText(), QStringLiteral("10000"));
        QCOMPARE(harvestText(), QStringLiteral("8800"));
        QCOMPARE(Screen::mainScreen()->statusBarStyle(), Screen::StatusBarStyle::Default);

        // The cached drawing came first; only now does the fetch have to reach the service.
        QVERIFY(waitForFetches(1));
        const RecordedRequest request = m_service->requestsTo(kEndpoint).first();
        // The request carries a fixed interfaceVersion field.
        QCOMPARE(request.field(QStringLiteral("interfaceVersion")), QStringLiteral("20160310"));
        // QTRY waits for the reply to be applied; seven values mean the fetched list replaced the
        // three cached ones.
        QTRY_COMPARE(chartValues().size(), 7);
        // Counts 0 to 60 span 60, and a quarter of that, 15, is added on top, giving 75.
        QCOMPARE(header()->theMaxValue(), 75.0f);
        QCOMPARE(header()->theXValueArray().first(), QStringLiteral("\u206812\u2069.\u20688\u2069"));
        QTRY_VERIFY(shownHudTexts().isEmpty());
        // The fetched counts are saved under the member id and the stamp is written, so
        // isNeedRefresh is false right away.
        QCOMPARE(cachedCounts(QStringLiteral("4711")), QList<double>({0, 10, 20, 30, 40, 50, 60}));
        QVERIFY(!stamp().isNull());
        QVERIFY(!FinanceHelper::isNeedRefresh());
    }

    void laterAppearancesFetchOnlyAfterTwoHours()
    {
        m_service->setJsonReply(kEndpoint, bonusReply({5, 6, 7}));
        showFinanceTab();
        QVERIFY(waitForFetches(1));
        QTRY_COMPARE(chartValues().size(), 3);
        QTRY_VERIFY(shownHudTexts().isEmpty());

        // Two hours later, with more tickets: no request, no HUD, the bar is redrawn.
        MemberManager::shareInstance()->member()->tTicket = 9;
        MemberManager::shareInstance()->member()->monthTotalPayout = 12.5;
        // Exactly 7200 seconds is not yet stale: the next appearance redraws the ticket bar from
        // the member but sends nothing.
        m_env->advanceSeconds(7200);
        switchAwayAndBack();
        QVERIFY(shownHudTexts().isEmpty());
        // Waits for any transfer to end before counting, so a late request would still be seen.
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(m_service->requestCount(kEndpoint), 1);
        QCOMPARE(ticketText(), QStringLiteral("分享券x9"));
        // A payout of 12.5 prints as 12, since a half is rounded to even.
        QCOMPARE(payoutText(), QStringLiteral("12"));

        // A second more: the next appearance fetches.
        m_env->advanceSeconds(1);
        // At 7201 seconds the stamp is stale, so this appearance shows the HUD and fetches.
        switchAwayAndBack();
        QCOMPARE(shownHudTexts(), QStringList{QStringLiteral("加载中...")});
        QVERIFY(waitForFetches(2));
    }

    void aFailedFetchKeepsChartCacheAndStamp()
    {
        FinanceHelper::saveBonusDailyEarningsListForMeModel(cachedModel({4, 4}), QStringLiteral("4711"));
        // A 200 reply whose result is fail; its info text goes to the HUD.
        m_service->enqueueReply(kEndpoint, ScriptedReply{200, R"({"result":"fail","info":"服务繁忙"})"});
        showFinanceTab();
        QVERIFY(waitForFetches(1));
        QTRY_COMPARE(shownHudTexts(), QStringList{QStringLiteral("服务繁忙")});
        // The failure leaves the cached counts both drawn and stored.
        QCOMPARE(chartValues(), QStringList({QStringLiteral("4.00"), QStringLiteral("4.00")}));
        QCOMPARE(cachedCounts(QStringLiteral("4711")), QList<double>({4, 4}));
        QVERIFY(stamp().isNull());

        // The next appearance fetches again, and this time it works.
        m_service->setJsonReply(kEndpoint, bonusReply({1, 2}));
        switchAwayAndBack();
        QVERIFY(waitForFetches(2));
        QTRY_COMPARE(cachedCounts(QStringLiteral("4711")), QList<double>({1, 2}));
        const QString good = stamp();
        QVERIFY(!good.isNull());

        // Later failures leave the good stamp alone: each later appearance tries again.
        m_env->advanceSeconds(7201);
        m_service->setJsonReply(kEndpoint, R"({"result":"fail","info":"网络不稳定"})");
        switchAwayAndBack();
        QVERIFY(waitForFetches(3));
        QTRY_COMPARE(shownHudTexts(), QStringList{QStringLiteral("网络不稳定")});
        QCOMPARE(stamp(), good);
        // No time passes here, yet this appearance fetches too, because the stale stamp was not
        // renewed.
        switchAwayAndBack();
        QVERIFY(waitForFetches(4));
    }

    void aBadListIsAFailureAnEmptyOneIsNot_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("hud");
        QTest::addColumn<QList<double>>("cacheAfter");
        QTest::addColumn<bool>("stamped");
        // Each malformed shape of bonusDailyEarningList fails the whole reply: the HUD shows the
        // error text, cache 4, 4 stays and no stamp is written.
        QTest::newRow("a list that is no list")
            << QByteArray(R"({"result":"success","bonusDailyEarningList":{"theCount":3}})")
            << QStringList{QStringLiteral("数据错误")} << QList<double>{4, 4} << false;
        QTest::newRow("a text for a list")
            << QByteArray(R"({"result":"success","bonusDailyEarningList":"seven days"})")
            << QStringList{QStringLiteral("数据错误")} << QList<double>{4, 4} << false;
        QTest::newRow("a list of numbers")
            << QByteArray(R"({"result":"success","bonusDailyEarningList":[1,2,3]})")
            << QStringList{QStringLiteral("数据错误")} << QList<double>{4, 4} << false;
        // One bad element spoils the list even when another element is a proper day.
        QTest::newRow("a number among the days")
            << QByteArray(R"({"result":"success","bonusDailyEarningList":[{"theCount":1,"month":"12","day":"8"},2]})")
            << QStringList{QStringLiteral("数据错误")} << QList<double>{4, 4} << false;
        QTest::newRow("days in a list in the list")
            << QByteArray(R"({"result":"success","bonusDailyEarningList":[[{"theCount":1,"month":"12","day":"8"}]]})")
            << QStringList{QStringLiteral("数据错误")} << QList<double>{4, 4} << false;
        // A reply without days is a good reply: it is cached, and the chart keeps its days.
        QTest::newRow("no list") << QByteArray(R"({"result":"success","info":""})") << QStringList()
                                 << QList<double>() << true;
        // An empty list is cached as empty, replacing 4, 4.
        QTest::newRow("an empty list") << QByteArray(R"({"result":"success","bonusDailyEarningList":[]})")
                                       << QStringList() << QList<double>() << true;
    }
    void aBadListIsAFailureAnEmptyOneIsNot()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, hud);
        QFETCH(QList<double>, cacheAfter);
        QFETCH(bool, stamped);
        FinanceHelper::saveBonusDailyEarningsListForMeModel(cachedModel({4, 4}), QStringLiteral("4711"));
        m_service->setJsonReply(kEndpoint, reply);
        showFinanceTab();
        QVERIFY(waitForFetches(1));
        // On success the stamp appears and no HUD text is left; on failure the HUD text appears
        // first and the stamp stays null.
        if (stamped) {
            QTRY_VERIFY(!stamp().isNull());
            QCOMPARE(shownHudTexts(), hud);
        } else {
            QTRY_COMPARE(shownHudTexts(), hud);
            QVERIFY(stamp().isNull());
            // Unstamped, the next appearance asks again.
            switchAwayAndBack();
            QVERIFY(waitForFetches(2));
        }
        // In every row the chart still shows the cached days, since neither a failure nor an empty
        // list redraws it.
        QCOMPARE(chartValues(), QStringList({QStringLiteral("4.00"), QStringLiteral("4.00")}));
        QCOMPARE(cachedCounts(QStringLiteral("4711")), cacheAfter);
    }

    void oddCountsReadAsZero()
    {
        // The first day's count is text that is not a number, the second day has no count and no
        // day, and the third has only a count, given as text.
        m_service->setJsonReply(
            kEndpoint,
            R"({"result":"success","bonusDailyEarningList":[{"theCount":"abc","month":"12","day":"1"},{"month":"12"},{"theCount":"7.5"}]})");
        showFinanceTab();
        // Unreadable or missing counts become 0.00, and numeric text is read, so 7.5 gives 7.50.
        QTRY_COMPARE(chartValues(), QStringList({QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("7.50")}));
        // A missing month or day leaves its isolate pair out, giving 12. or a bare dot.
        QCOMPARE(header()->theXValueArray(), QStringList({QStringLiteral("\u206812\u2069.\u20681\u2069"),
                                                          QStringLiteral("\u206812\u2069."), QStringLiteral(".")}));
    }

    void twoMembersTwoEntriesOneStamp()
    {
        m_service->setJsonReply(kEndpoint, bonusReply({1, 1}));
        showFinanceTab();
        QTRY_COMPARE(cachedCounts(QStringLiteral("4711")), QList<double>({1, 1}));
        // The first member's stamp, kept to compare after the second fetch.
        const QString first = stamp();

        // Another member logs in on this device: a new tab frame, a new finance screen.
        delete m_window;
        MemberManager::shareInstance()->setMember(memberWith(QStringLiteral("4712"), 1, 0, 0));
        // Only 60 seconds pass, well within two hours, yet the new screen still fetches, as a new
        // screen does not rely on a saved stamp.
        m_env->advanceSeconds(60);
        m_service->setJsonReply(kEndpoint, bonusReply({2, 2, 2}));
        showFinanceTab();
        QTRY_COMPARE(cachedCounts(QStringLiteral("4712")), QList<double>({2, 2, 2}));
        // Each member keeps its own cache entry, but the stamp is a single value that the second
        // fetch overwrites.
        QCOMPARE(cachedCounts(QStringLiteral("4711")), QList<double>({1, 1}));
        QTRY_VERIFY(stamp() != first);
        // One request per screen, two in all.
        QCOMPARE(m_service->requestCount(kEndpoint), 2);

    }

    void withoutMemberTheBarKeepsWhatItShows()
    {
        m_service->setJsonReply(kEndpoint, bonusReply({1}));
        showFinanceTab();
        QTRY_VERIFY(!stamp().isNull());
        QCOMPARE(ticketText(), QStringLiteral("分享券x6"));

        // With no member, neither an appearance nor the value-changed notification touches the
        // ticket and total texts.
        MemberManager::shareInstance()->setMember(nullptr);
        switchAwayAndBack();
        NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("RemoteNotification_ValueChanged"));
        QCOMPARE(ticketText(), QStringLiteral("分享券x6"));
        QCOMPARE(payoutText(), QStringLiteral("10000"));
        QCOMPARE(harvestText(), QStringLiteral("8800"));
    }

    void aMemberRefreshRedrawsTicketsAndTotals()
    {
        m_service->setJsonReply(kEndpoint, bonusReply({1}));
        showFinanceTab();
        QTRY_VERIFY(!stamp().isNull());
        // The notification redraws from the new member without fetching: 1234.56 rounds to 1235
        // and 0.5 rounds to even, giving 0.
        MemberManager::shareInstance()->setMember(memberWith(QStringLiteral("4711"), 2, 1234.56, 0.5));
        NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("RemoteNotification_ValueChanged"));
        QCOMPARE(ticketText(), QStringLiteral("分享券x2"));
        QCOMPARE(payoutText(), QStringLiteral("1235"));
        QCOMPARE(harvestText(), QStringLiteral("0"));
        QCOMPARE(m_service->requestCount(kEndpoint), 1);

        // A released screen no longer listens.
        delete m_window;
        QCOMPARE(NotificationCenter::defaultCenter().observerCount(QStringLiteral("RemoteNotification_ValueChanged")), 0);
    }

    void gridTagsPushTheirScreens_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("screenClass");
        // Tags 0 to 5 each push one screen with its own title; tags 6 and -1 have no button.
        QTest::newRow("P wallet") << 0 << QStringLiteral("P钱包明细") << QStringLiteral("WalletFlowPListVC");
        QTest::newRow("G wallet") << 1 << QStringLiteral("G钱包明细") << QStringLiteral("WalletFlowGListVC");
        QTest::newRow("M wallet") << 2 << QStringLiteral("M钱包明细") << QStringLiteral("WalletFlowMListVC");
        QTest::newRow("share records") << 3 << QStringLiteral("分享明细") << QStringLiteral("ShareDetailListVC");
        QTest::newRow("harvest records") << 4 << QStringLiteral("收获明细") << QStringLiteral("HarvestDetailListVC");
        QTest::newRow("takeover records") << 5 << QStringLiteral("接管明细") << QStringLiteral("TakeoverDetailListVC");
        QTest::newRow("tag 6") << 6 << QString() << QString();
        QTest::newRow("tag -1") << -1 << QString() << QString();
    }
    void gridTagsPushTheirScreens()
    {
        QFETCH(int, tag);
        QFETCH(QString, title);
        QFETCH(QString, screenClass);
        m_service->setJsonReply(kEndpoint, bonusReply({1}));
        showFinanceTab();
        QTRY_VERIFY(!stamp().isNull());

        // A tag with a button is tapped; a tag without one goes straight to the delegate method,
        // which must ignore it.
        if (FinanceToolCustomButton *button = m_finance->theToolView()->buttonWithTag(tag))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            m_finance->theFinanceChartViewDidOnTap(tag);
        if (title.isNull()) {
            // An unknown tag pushes nothing.
            QCOMPARE(m_stack->viewControllers().size(), 1);
            return;
        }
        QCOMPARE(m_stack->viewControllers().size(), 2);
        ViewController *pushed = m_stack->topViewController();
        // The pushed screen's class is checked through its meta-object name, and pushing must hide
        // the tab bar.
        QCOMPARE(QString::fromLatin1(pushed->metaObject()->className()), screenClass);
        QCOMPARE(titleOf(pushed), title);
        QVERIFY(m_tabs->isTabBarHidden());

        // Coming back within two hours fetches nothing.
        m_stack->popViewControllerAnimated(false);
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(m_service->requestCount(kEndpoint), 1);
    }

    void theRecordLabelOpensTheShareTickets()
    {
        m_service->setJsonReply(kEndpoint, bonusReply({1}));
        showFinanceTab();
        // The progress HUD takes the taps while it shows.
        QTRY_VERIFY(!stamp().isNull());
        QTRY_VERIFY(shownHudTexts().isEmpty());
        FinanceShareTicketView *bar = header()->theShareTitcketView();
        // The click lands at the centre of the record label inside the bar.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->theRecordLabel()->geometry().center());
        QCOMPARE(m_stack->viewControllers().size(), 2);
        auto *pushed = qobject_cast<ShareTicketsVC *>(m_stack->topViewController());
        QVERIFY(pushed);
        QCOMPARE(titleOf(pushed), QStringLiteral("分享券"));
    }

    void theContentScrollsOnlyWhenShort()
    {
        m_service->setJsonReply(kEndpoint, bonusReply({1}));
        showFinanceTab();
        QTRY_VERIFY(!stamp().isNull());
        QScrollArea *scroll = m_finance->theContentScrollView();
        // The content is 375 wide and 465 tall, with the header on top and the tool grid directly
        // below it.
        QCOMPARE(scroll->widget()->size(), QSize(375, 465));
        QCOMPARE(header()->geometry(), QRect(0, 0, 375, 255));
        QCOMPARE(m_finance->theToolView()->geometry(), QRect(0, 255, 375, 200));
        QCOMPARE(scroll->geometry(), m_finance->view()->rect());
        // The scroll area fills the view and never shows a vertical bar.
        QCOMPARE(scroll->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }
};

REGISTER_TEST(FinanceControllerTest);
#include "FinanceControllerTest.moc"
