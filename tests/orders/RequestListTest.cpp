/*
 * Runs Qt tests on the account tab's payout and harvest request lists, answering their HTTP loads
 * from a FakeService with JSON replies built by the helpers in the anonymous namespace. The
 * storeRows and storedCount helpers seed and read per-member notification rows in the payout and
 * harvest message managers by switching the logged-in member and then switching back. Before each
 * test, init creates a fresh environment and service, points the base URL at the service, logs in
 * kMember and counts "RefreshAccountTabbarAndHeaderBadge" posts. showList treats the first of
 * those posts as the sign that a load has been applied, and cleanup tears everything down in
 * roughly the reverse order. The tests cover which cell each state gets, how notifications are
 * pruned after a load, how overlapping loads are ordered, clearing a row's badge, countdowns, star
 * images, dates and card layout.
 */
#include "FakeService.h"
#include "MarketTestSupport.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "network/AppConfig.h"
#include "orders/AccountController.h"
#include "orders/AccountGainChildVC.h"
#include "orders/AccountGainCompleteCell.h"
#include "orders/AccountGainInQueueCell.h"
#include "orders/AccountGainProcessCell.h"
#include "orders/AccountManagerHeaderBar.h"
#include "orders/AccountHeaderBarButton.h"
#include "orders/AccountPayChildVC.h"
#include "orders/AccountPayCompleteCell.h"
#include "orders/AccountPayInQueueCell.h"
#include "orders/AccountPayProcessCell.h"
#include "orders/HarvestDetailVC.h"
#include "orders/OrderTime.h"
#include "orders/PayDetailListVC.h"
#include "orders/ProcessLeftView.h"
#include "platform/Clock.h"
#include "platform/EmptyPlaceholder.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/TabBarItem.h"
#include "platform/Window.h"
#include "session/MemberManager.h"
#include "shell/BaseTabBarController.h"
#include "store/BadgeLabel.h"
#include "store/FatherBadgeModel.h"
#include "store/GainOrderMessageManager.h"
#include "store/HomeMessageManager.h"
#include "store/MessageModel.h"
#include "store/PayOrderMessageManager.h"
#include "store/TakeOverOrderMessageManager.h"
#include "ui/CreditgradeView.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

namespace {
// kMember is the member logged in for every test, and kOther owns rows that pruning must leave
// alone.
const QString kMember = QStringLiteral("4711");
const QString kOther = QStringLiteral("5000");
// These are the endpoints the fake service answers, one for each side's list load.
const QString kPayEndpoint = QStringLiteral("tuWalletPayoutListForMe.tuhtml");
const QString kGainEndpoint = QStringLiteral("tuWalletHarvestListForMe.tuhtml");

// The member is set before the four managers are started, so each manager runs against that
// member; storeRows and storedCount rely on this when they switch members around an insert or a
// read.
void logIn(const QString &memberId)
{
    Member member;
    member.memberId = memberId;
    MemberManager::shareInstance()->setMember(member);
    HomeMessageManager::shareInstance()->start();
    PayOrderMessageManager::shareInstance()->start();
    GainOrderMessageManager::shareInstance()->start();
    TakeOverOrderMessageManager::shareInstance()->start();
}

// Both managers are reached through the shared OrderRequestMessageManager interface, so the
// helpers and tests can treat payout and harvest alike.
OrderRequestMessageManager *managerOf(bool payout)
{
    if (payout)
        return PayOrderMessageManager::shareInstance();
    return GainOrderMessageManager::shareInstance();
}

// Stores `count` notifications of the request for the member (payout side type 1, harvest type 6).
void storeRows(bool payout, const QString &memberId, const QString &father, int count)
{
    // The current member is saved so it can be restored at the end, falling back to kMember when
    // nobody is logged in. Child ids take the form "<father>-C<i>", so father "A" with count 2
    // yields A-C0 and A-C1, which are two distinct rows.
    const auto current = MemberManager::shareInstance()->member();
    logIn(memberId);
    for (int i = 0; i < count; ++i) {
        MessageModel message;
        message.setTheMemberId(memberId);
        message.setTheMessageType(payout ? 1 : 6);
        message.setTheFatherOrderId(father);
        message.setTheChildOrderId(QStringLiteral("%1-C%2").arg(father).arg(i));
        managerOf(payout)->insertCacheMessage(message);
    }
    // The previous member is restored, so callers see no change of member after seeding.
    logIn(current ? current->memberId : kMember);
}

// The member's stored count of one request, read fresh from the store.
int storedCount(bool payout, const QString &memberId, const QString &father)
{
    // This uses the same switch as storeRows. A father with no model in the store counts as 0.
    const auto current = MemberManager::shareInstance()->member();
    logIn(memberId);
    const auto model = managerOf(payout)->badgeValueModelWithFatherOrderId(father);
    const int count = model ? model->theFatherOrderBadgeValue() : 0;
    logIn(current ? current->memberId : kMember);
    return count;
}

// finishedCount 300 and theCount 1000 are fixed, which is why cells later show "300/1000" and
// "1000". timeoutDatetime is added only for a non-null timeout: QString() leaves the key out,
// while an empty string would still insert it.
QJsonObject request(const QString &tableId, int theState, const QString &timeout = QString())
{
    QJsonObject object{{"tableId", tableId},   {"flowNumber", "F-" + tableId}, {"datetime", "1765677000000"},
                       {"matchedTime", "1765677600000"}, {"finishedCount", 300},   {"theCount", 1000},
                       {"orderStar", "4"},     {"theState", theState}};
    if (!timeout.isNull())
        object.insert("timeoutDatetime", timeout);
    return object;
}

QByteArray reply(bool payout, const QJsonArray &requests)
{
    // The side's list goes under "walletPayoutList" or "walletHarvestList", with result "success"
    // and an empty info.
    const QJsonObject object{{"result", "success"}, {"info", ""}, {payout ? "walletPayoutList" : "walletHarvestList", requests}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The time is read from Clock, which the test environment can advance, and fractions below a
// millisecond are truncated. For example, 59.9 seconds adds 59900 ms.
QString msFromNow(double seconds)
{
    return QString::number(Clock::currentMSecsSinceEpoch() + qint64(seconds * 1000));
}
} // namespace

// The fixture rebuilds its environment, fake service and badge counter for every test function in
// init and cleanup.
class RequestListTest : public QObject
{
    Q_OBJECT
private:
    // Only the current test owns these; they are created in init and reset in cleanup.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<FakeService> m_service;
    // QPointers are used so the UI objects read as null if they are deleted elsewhere. cleanup
    // deletes the window.
    QPointer<Window> m_window;
    QPointer<BaseTabBarController> m_tabs;
    QPointer<AccountController> m_account;
    // m_observer is the key used to add and remove the badge observer, and m_badgePosts counts the
    // recount posts it receives.
    QObject m_observer;
    int m_badgePosts = 0;

    QString endpoint(bool payout) const { return payout ? kPayEndpoint : kGainEndpoint; }

    // The account tab on screen with the chosen list shown and its first load answered.
    AccountRequestListVC *showList(bool payout)
    {
        // This builds the window with the tab controller as its root and selects tab 1. The root
        // of tab 1's navigation stack is the AccountController.
        m_tabs = new BaseTabBarController;
        m_window = new Window;
        m_window->setRootViewController(m_tabs);
        m_window->makeKeyAndVisible();
        m_tabs->setSelectedIndex(1);
        auto *stack = qobject_cast<NavigationController *>(m_tabs->viewControllers().value(1));
        m_account = qobject_cast<AccountController *>(stack->viewControllers().value(0));
        // The harvest list shows only after tapping the header bar's gain button. Child 0 is the
        // payout list and child 1 the harvest list.
        if (!payout)
            QTest::mouseClick(m_account->theHeaderBar()->theGainButton(), Qt::LeftButton);
        // qobject_cast yields null when the chosen child is not a request list, and showList then
        // returns nullptr so the caller's QVERIFY fails.
        auto *list = qobject_cast<AccountRequestListVC *>(m_account->theChildViewControllerArray().value(payout ? 0 : 1));
        // The first load is in once it has been applied (it posts the badge recount).
        if (!list || !m_service->waitForRequests(1) || !QTest::qWaitFor([&] { return m_badgePosts > 0; }, 5000))
            return nullptr;
        return list;
    }

    // Sends one more load through the pull-down and waits for its answer to be applied.
    void pullDown(AccountRequestListVC *list)
    {
        // The request count is taken first so the wait targets exactly one new request; the helper
        // then waits until the header has stopped refreshing, which happens once the answer has
        // been handled.
        const int before = m_service->requestCount();
        list->theTabelView()->refreshHeader()->beginRefreshing();
        QVERIFY(m_service->waitForRequests(before + 1));
        QTRY_VERIFY(!list->theTabelView()->refreshHeader()->isRefreshing());
    }

    TableViewCell *cellAt(AccountRequestListVC *list, int row)
    {
        // All rows are in section 0.
        return list->theTabelView()->cellForRowAtIndexPath(IndexPath{0, row});
    }
    void tapRow(AccountRequestListVC *list, int row)
    {
        // The row's rectangle is in content coordinates. Subtracting the vertical contentOffset
        // turns its centre into a viewport point for the click.
        const QRectF rect = list->theTabelView()->rectForRowAtIndexPath(IndexPath{0, row});
        const QPoint point(int(rect.center().x()), int(rect.center().y() - list->theTabelView()->contentOffset().y()));
        QTest::mouseClick(list->theTabelView()->viewport(), Qt::LeftButton, {}, point);
    }
    // topScreen shows whether a tap pushed a detail screen; tabBadge reads the account tab's badge
    // text.
    ViewController *topScreen() { return m_account->navigationController()->topViewController(); }
    QString tabBadge() { return m_tabs->viewControllers().value(1)->tabBarItem()->badgeValue(); }

private Q_SLOTS:
    // The main screen is shown once for the whole test case.
    void initTestCase() { Screen::mainScreen()->show(); }
    void init()
    {
        // The order matters: the service must be started before its base URL can override the
        // config, and the member is logged in before any list loads.
        m_env = std::make_unique<TestEnvironment>();
        m_service = std::make_unique<FakeService>();
        QVERIFY(m_service->start());
        Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), m_service->baseUrl());
        logIn(kMember);
        m_badgePosts = 0;
        // Each post of the recount notification adds one to m_badgePosts. showList and the tests
        // use this count to tell whether a load was applied.
        NotificationCenter::defaultCenter().addObserver(&m_observer, QStringLiteral("RefreshAccountTabbarAndHeaderBadge"),
                                                        [this](const Notification &) { ++m_badgePosts; });
    }
    void cleanup()
    {
        // The observer is removed first, so posts made while the window is torn down do not reach
        // the counter.
        NotificationCenter::defaultCenter().removeObserver(&m_observer);
        delete m_window.data();
        // The member is cleared, the managers are restarted under an empty id through logIn, and
        // then the member that logIn set is cleared again.
        MemberManager::shareInstance()->setMember(nullptr);
        logIn(QString());
        MemberManager::shareInstance()->setMember(nullptr);
        // The service is reset before the environment it was created in.
        m_service.reset();
        m_env.reset();
    }

    // There are 14 rows in all. States 0, 1, 2, 5 and -1 get the side's InQueueCell, which does
    // not open; state 3 gets ProcessCell and state 4 gets CompleteCell, and both of those open a
    // detail screen.
    void cellKindFollowsTheState_data()
    {
        QTest::addColumn<bool>("payout");
        QTest::addColumn<int>("theState");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<bool>("opens");
        for (bool payout : {true, false}) {
            const QString prefix = payout ? QStringLiteral("AccountPay") : QStringLiteral("AccountGain");
            for (int state : {0, 1, 2, 5, -1})
                QTest::addRow("%s %d", payout ? "payout" : "harvest", state)
                    << payout << state << prefix + QStringLiteral("InQueueCell") << false;
            QTest::addRow("%s 3", payout ? "payout" : "harvest") << payout << 3 << prefix + QStringLiteral("ProcessCell") << true;
            QTest::addRow("%s 4", payout ? "payout" : "harvest") << payout << 4 << prefix + QStringLiteral("CompleteCell") << true;
        }
    }
    void cellKindFollowsTheState()
    {
        QFETCH(bool, payout);
        QFETCH(int, theState);
        QFETCH(QString, identifier);
        QFETCH(bool, opens);
        // The deadline is set 60 s ahead so that a process cell has a live countdown.
        m_service->setJsonReply(endpoint(payout), reply(payout, {request("A", theState, msFromNow(60))}));
        AccountRequestListVC *list = showList(payout);
        QVERIFY(list);
        QCOMPARE(list->theTabelView()->numberOfRows(), 1);
        TableViewCell *cell = cellAt(list, 0);
        QVERIFY(cell);
        // The expected identifier must match both the reuse identifier and the cell's class name.
        QCOMPARE(cell->reuseIdentifier(), identifier);
        QCOMPARE(QString::fromLatin1(cell->metaObject()->className()), identifier);
        QCOMPARE(cell->isUserInteractionEnabled(), opens);

        tapRow(list, 0);
        // When a cell does not open, the tap leaves the account controller on top.
        if (!opens) {
            QCOMPARE(topScreen(), m_account.data());
            return;
        }
        // The detail screen must hold the tapped record, "A", with the state it was given.
        if (payout) {
            auto *detail = qobject_cast<PayDetailListVC *>(topScreen());
            QVERIFY(detail);
            QVERIFY(detail->walletPayoutModel());
            QCOMPARE(detail->walletPayoutModel()->tableId, QStringLiteral("A"));
            QCOMPARE(detail->walletPayoutModel()->theState, theState);
        } else {
            auto *detail = qobject_cast<HarvestDetailVC *>(topScreen());
            QVERIFY(detail);
            QVERIFY(detail->walletHarvestModel());
            QCOMPARE(detail->walletHarvestModel()->tableId, QStringLiteral("A"));
        }
    }

    // After each applied load the side's notifications are pruned to the requests shown.
    void pruningFollowsTheShownRequests_data()
    {
        // A posts value of 2 means the second load was applied, since each applied load posts
        // once; 1 means it was dropped. message is left null where no HUD text is checked.
        QTest::addColumn<bool>("payout");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<int>("posts");
        QTest::addColumn<QString>("message"); // the list's HUD after a load that was not applied
        // This is the HUD text expected when the side's list cannot be read as a list of records.
        const QString malformed = QStringLiteral("数据错误");
        for (bool payout : {true, false}) {
            const char *side = payout ? "payout" : "harvest";
            const QString key = QLatin1String(payout ? "walletPayoutList" : "walletHarvestList");
            // withList builds a success body whose side key carries the given raw JSON unchanged.
            const auto withList = [&](const char *list) {
                return QStringLiteral(R"({"result":"success","%1":%2})").arg(key, QLatin1String(list)).toUtf8();
            };
            // After "A and C", B's two rows are pruned and four remain, so the tab badge reads
            // "4".
            QTest::addRow("%s A and C", side) << payout << reply(payout, {request("A", 3), request("C", 4)})
                                              << QStringList{"A", "C"} << 2 << QString();
            QTest::addRow("%s none", side) << payout << reply(payout, {}) << QStringList{} << 2 << QString();
            // A member without requests: the key left out or null.
            QTest::addRow("%s no list key", side) << payout << QByteArray(R"({"result":"success","info":""})")
                                                  << QStringList{} << 2 << QString();
            QTest::addRow("%s list null", side) << payout << withList("null") << QStringList{} << 2 << QString();
            // A failed result is not applied. Every row stays and the HUD shows the reply's info
            // text.
            QTest::addRow("%s failure", side) << payout << QByteArray(R"({"result":"fail","info":"系统繁忙"})")
                                              << QStringList{"A", "B", "C"} << 1 << QStringLiteral("系统繁忙");
            // A list that is not a list of records prunes nothing.
            const QStringList all{"A", "B", "C"};
            QTest::addRow("%s list as text", side) << payout << withList(R"("A,B")") << all << 1 << malformed;
            QTest::addRow("%s list as object", side) << payout << withList(R"({"tableId":"A"})") << all << 1 << malformed;
            QTest::addRow("%s list of numbers", side) << payout << withList("[1,2,3]") << all << 1 << malformed;
            QTest::addRow("%s list of a text", side) << payout << withList(R"(["x"])") << all << 1 << malformed;
            QTest::addRow("%s a record among numbers", side)
                << payout << withList(R"([{"tableId":"A","theState":3},1])") << all << 1 << malformed;
            QTest::addRow("%s a record in a nested list", side)
                << payout << withList(R"([[{"tableId":"A","theState":3}]])") << all << 1 << malformed;
            QTest::addRow("%s a null among records", side)
                << payout << withList(R"([{"tableId":"A","theState":3},null])") << all << 1 << malformed;
        }
    }
    void pruningFollowsTheShownRequests()
    {
        QFETCH(bool, payout);
        QFETCH(QByteArray, second);
        QFETCH(QStringList, kept);
        QFETCH(int, posts);
        QFETCH(QString, message);
        // Each of A, B and C gets two rows for kMember, and Z gets one row for kOther. reloadData
        // makes the manager's total reflect the rows just stored.
        for (const char *father : {"A", "B", "C"})
            storeRows(payout, kMember, QLatin1String(father), 2);
        storeRows(payout, kOther, QStringLiteral("Z"), 1);
        managerOf(payout)->reloadData();

        // The first load lists A, B and C, so nothing is pruned. The second reply is the row's
        // body and is answered at the pull-down.
        m_service->enqueueReply(endpoint(payout), {200, reply(payout, {request("A", 3), request("B", 3), request("C", 4)})});
        m_service->enqueueReply(endpoint(payout), {200, second});
        AccountRequestListVC *list = showList(payout);
        QVERIFY(list);
        QCOMPARE(list->rows().size(), 3);
        // The total is 6 because three fathers hold two rows each; the first load posts once.
        QCOMPARE(managerOf(payout)->theTotalMessageValue(), 6);
        QCOMPARE(tabBadge(), QStringLiteral("6"));
        QCOMPARE(m_badgePosts, 1);

        pullDown(list);
        if (!message.isNull())
            QCOMPARE(MarketTestSupport::hudText(list), message);
        for (const char *father : {"A", "B", "C"}) {
            const QString id = QLatin1String(father);
            // Fathers in kept keep both their rows and every other father drops to 0.
            QCOMPARE(storedCount(payout, kMember, id), kept.contains(id) ? 2 : 0);
        }
        // Another member's rows are never touched.
        QCOMPARE(storedCount(payout, kOther, QStringLiteral("Z")), 1);
        managerOf(payout)->reloadData();
        // The total is recounted after reloadData as two rows per kept father. An empty kept list
        // must leave the tab badge empty rather than "0".
        QCOMPARE(managerOf(payout)->theTotalMessageValue(), 2 * int(kept.size()));
        QCOMPARE(tabBadge(), kept.isEmpty() ? QString() : QString::number(2 * kept.size()));
        QCOMPARE(m_badgePosts, posts);
        // The rows on screen follow only an applied load.
        QCOMPARE(list->rows().size(), posts == 2 ? int(kept.size()) : 3);
        // The placeholder appears only when an applied load left no rows.
        QCOMPARE(list->theTabelView()->isEmptyPlaceholderShown(), posts == 2 && kept.isEmpty());
    }

    // Loads overlap; a reply older than one already applied changes nothing.
    void aLateOlderReplyChangesNothing()
    {
        // NEW has three stored rows and A has one. The delayed first reply lists only A, while the
        // second lists A and NEW.
        storeRows(true, kMember, QStringLiteral("NEW"), 3);
        storeRows(true, kMember, QStringLiteral("A"), 1);
        PayOrderMessageManager::shareInstance()->reloadData();
        // The first load is answered late and does not know the new request.
        ScriptedReply late{200, reply(true, {request("A", 3)})};
        late.delayMs = 600;
        m_service->enqueueReply(kPayEndpoint, late);
        m_service->enqueueReply(kPayEndpoint, {200, reply(true, {request("A", 3), request("NEW", 3)})});

        // The tab is built here instead of with showList, which waits for the first load to be
        // applied. In this test the pull-down has to go out before that happens.
        m_tabs = new BaseTabBarController;
        m_window = new Window;
        m_window->setRootViewController(m_tabs);
        m_window->makeKeyAndVisible();
        m_tabs->setSelectedIndex(1);
        auto *stack = qobject_cast<NavigationController *>(m_tabs->viewControllers().value(1));
        m_account = qobject_cast<AccountController *>(stack->viewControllers().value(0));
        auto *list = qobject_cast<AccountRequestListVC *>(m_account->theChildViewControllerArray().value(0));
        QVERIFY(m_service->waitForRequests(1));
        // The pull-down goes out while the first load is still on its way.
        list->theTabelView()->refreshHeader()->beginRefreshing();
        QVERIFY(m_service->waitForRequests(2));
        // Two rows appear once the second reply is applied. After every transfer has ended there
        // are still two, with NEW last, so the late reply changed nothing.
        QTRY_COMPARE(list->rows().size(), 2);
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(list->rows().size(), 2);
        QCOMPARE(list->rows().at(1).tableId, QStringLiteral("NEW"));
        // NEW keeps its three rows, so the late reply did not prune it, and there was only one
        // recount post.
        QCOMPARE(storedCount(true, kMember, QStringLiteral("NEW")), 3);
        QCOMPARE(m_badgePosts, 1);
    }

    // A paired notice while a pull-down runs still sends a load of its own.
    void aPairedNoticeDuringAPullDownLoadsAgain()
    {
        // The first load is answered at once. The pull-down's reply is then slowed to 300 ms so
        // that the notice arrives while it is still in flight.
        m_service->setJsonReply(kGainEndpoint, reply(false, {request("A", 1)}));
        AccountRequestListVC *list = showList(false);
        QVERIFY(list);
        ScriptedReply slow{200, reply(false, {request("A", 1)})};
        slow.delayMs = 300;
        m_service->setReply(kGainEndpoint, slow);
        list->theTabelView()->refreshHeader()->beginRefreshing();
        QVERIFY(m_service->waitForRequests(2));
        // The harvest paired notice sends a third request even though a pull-down is running.
        NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("RemoteNotification_GainPairedSuccess"));
        QVERIFY(m_service->waitForRequests(3));
        // The payout side's notice is not this list's.
        NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("RemoteNotification_PayPairedSuccess"));
        QTRY_VERIFY(!list->theTabelView()->refreshHeader()->isRefreshing());
        QVERIFY(FakeService::waitForTransfersToEnd());
        // The payout notice added no request, so the harvest endpoint saw exactly three.
        QCOMPARE(m_service->requestsTo(kGainEndpoint).size(), 3);
        // A stored-notification notice only redraws.
        NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("RemoteNotification_PayAndGain"));
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(m_service->requestsTo(kGainEndpoint).size(), 3);
    }

    void theBackBlockClearsTheRowsBadge_data()
    {
        QTest::addColumn<bool>("payout");
        QTest::newRow("payout") << true;
        QTest::newRow("harvest") << false;
    }
    // A holds 150 rows and shows "99+", B shows "2", and C has no rows, so its badge is hidden.
    void theBackBlockClearsTheRowsBadge()
    {
        QFETCH(bool, payout);
        storeRows(payout, kMember, QStringLiteral("A"), 150);
        storeRows(payout, kMember, QStringLiteral("B"), 2);
        managerOf(payout)->reloadData();
        m_service->setJsonReply(endpoint(payout), reply(payout, {request("A", 3, msFromNow(60)), request("B", 4), request("C", 4)}));
        AccountRequestListVC *list = showList(payout);
        QVERIFY(list);
        auto badgeOf = [&](int row) { return cellAt(list, row)->findChild<BadgeLabel *>(QStringLiteral("theBadgeLabel")); };
        QVERIFY(badgeOf(0)->isVisible());
        QCOMPARE(badgeOf(0)->text(), QStringLiteral("99+"));
        QCOMPARE(badgeOf(1)->text(), QStringLiteral("2"));
        QVERIFY(badgeOf(2)->isHidden());
        // The badge hangs 10 left of the arrow whatever its width.
        for (int row : {0, 1}) {
            auto *arrow = cellAt(list, row)->findChild<QLabel *>(QStringLiteral("theRightArrowImageView"));
            // The badge's right edge sits 10 to the left of the arrow, and the arrow sits 10 from
            // the right edge of its parent.
            QCOMPARE(badgeOf(row)->geometry().right() + 1, arrow->x() - 10);
            QCOMPARE(arrow->geometry().right() + 1, arrow->parentWidget()->width() - 10);
        }
        QCOMPARE(badgeOf(0)->height(), 15);
        // The expected corner radius is 7 except for the harvest side's "99+" badge, where it is
        // 6.
        QCOMPARE(badgeOf(0)->cornerRadius(), payout ? 7.0 : 6.0);
        QCOMPARE(badgeOf(1)->cornerRadius(), 7.0);

        // Tapping row 0 opens the detail screen. Its back action must post one recount and pop
        // back to the account controller.
        tapRow(list, 0);
        ViewController *detail = topScreen();
        QVERIFY(detail != m_account);
        const int posts = m_badgePosts;
        detail->leftbarButtonItemOnclick(nullptr);
        QCOMPARE(m_badgePosts, posts + 1);
        QTRY_COMPARE(topScreen(), m_account.data());
        // After going back, row A's badge is hidden and its stored rows are cleared, while B keeps
        // 2. The total of 2 also shows on the side's header-bar badge, index 0 for payout and 1
        // for harvest.
        QVERIFY(badgeOf(0)->isHidden());
        QCOMPARE(storedCount(payout, kMember, QStringLiteral("A")), 0);
        QCOMPARE(badgeOf(1)->text(), QStringLiteral("2"));
        QCOMPARE(managerOf(payout)->theTotalMessageValue(), 2);
        QCOMPARE(m_account->theHeaderBar()->findChildren<BadgeLabel *>().value(payout ? 0 : 1)->text(), QStringLiteral("2"));
    }

    void countdowns_data()
    {
        QTest::addColumn<QString>("timeout"); // null: absent; "+N": N seconds from now
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("afterTenSeconds");
        // For example, "100 h 5 s" is 360005 s and reads 100:00:05, then 99:59:55 after 10 s.
        // "59.9 s" drops the fraction, giving 00:00:59 and then 00:00:49.
        QTest::newRow("past") << "+-5" << "00:00:00" << "00:00:00";
        QTest::newRow("absent") << QString() << "00:00:00" << "00:00:00";
        QTest::newRow("not a number") << "abc" << "00:00:00" << "00:00:00";
        QTest::newRow("100 h 5 s") << "+360005" << "100:00:05" << "99:59:55";
        QTest::newRow("59.9 s") << "+59.9" << "00:00:59" << "00:00:49";
        // A deadline no date can hold is no deadline: no made-up figure of 64-bit seconds.
        QTest::newRow("30 digits") << "123456789012345678901234567890" << "00:00:00" << "00:00:00";
        QTest::newRow("beyond 64-bit seconds") << "1e30" << "00:00:00" << "00:00:00";
        QTest::newRow("year 10000") << "253402300800000" << "00:00:00" << "00:00:00";
        QTest::newRow("beyond every number") << "1e400" << "00:00:00" << "00:00:00";
        QTest::newRow("below every number") << "-1e400" << "00:00:00" << "00:00:00";
    }
    void countdowns()
    {
        QFETCH(QString, timeout);
        QFETCH(QString, text);
        QFETCH(QString, afterTenSeconds);
        // A "+N" value becomes N seconds from the Clock; every other value is sent to the service
        // unchanged.
        const QString deadline = timeout.startsWith('+') ? msFromNow(timeout.mid(1).toDouble()) : timeout;
        m_service->setJsonReply(kPayEndpoint, reply(true, {request("A", 3, deadline)}));
        AccountRequestListVC *list = showList(true);
        QVERIFY(list);
        auto *cell = qobject_cast<AccountPayProcessCell *>(cellAt(list, 0));
        QVERIFY(cell);
        QCOMPARE(cell->theLeftTipView()->theTimeLabel()->text(), text);
        // The money label shows finishedCount/theCount from the record.
        QCOMPARE(cell->theLeftTipView()->theMoneyLabel()->text(), QStringLiteral("300/1000"));

        // Hidden behind another tab it stands still; the first tick back shows the truth.
        m_tabs->setSelectedIndex(0);
        // The countdown timer is absent while another tab is selected, so advancing the clock by
        // 10 s leaves the text unchanged.
        QVERIFY(!m_account->theCuntDownTimer());
        m_env->advanceSeconds(10);
        QCOMPARE(cell->theLeftTipView()->theTimeLabel()->text(), text);
        m_tabs->setSelectedIndex(1);
        // Once tab 1 is selected again the timer exists, and firing it once brings the text up to
        // the clock.
        m_account->theCuntDownTimer()->fire();
        QCOMPARE(cell->theLeftTipView()->theTimeLabel()->text(), afterTenSeconds);

        // A cell waiting for reuse keeps counting down its last request.
        m_service->setJsonReply(kPayEndpoint, reply(true, {request("Q", 1)}));
        // The pull-down replaces the list with a queued record, so row 0 becomes an InQueueCell
        // and the old process cell is hidden.
        pullDown(list);
        QVERIFY(qobject_cast<AccountPayInQueueCell *>(cellAt(list, 0)));
        QVERIFY(cell->isHidden());
        m_env->advanceSeconds(1);
        m_account->theCuntDownTimer()->fire();
        // Where the countdown moves, another second must change the text. In every case it must
        // equal OrderTime::countdownText of the cell's end time.
        if (text != afterTenSeconds)
            QVERIFY(cell->theLeftTipView()->theTimeLabel()->text() != afterTenSeconds);
        QCOMPARE(cell->theLeftTipView()->theTimeLabel()->text(), OrderTime::countdownText(cell->theEndTimeInterval()));
    }

    void starsFromTheGradeText_data()
    {
        QTest::addColumn<QJsonValue>("orderStar");
        QTest::addColumn<QString>("image");
        // Text grades map to images lv1 through lv5. "0", empty, non-numeric and absent grades
        // give lv1, a very large grade gives lv5, and a JSON number 2 gives lv2.
        QTest::newRow("7") << QJsonValue("7") << "ico_star_lv5.png";
        QTest::newRow("3") << QJsonValue("3") << "ico_star_lv3.png";
        QTest::newRow("0") << QJsonValue("0") << "ico_star_lv1.png";
        QTest::newRow("empty") << QJsonValue("") << "ico_star_lv1.png";
        QTest::newRow("abc") << QJsonValue("abc") << "ico_star_lv1.png";
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << "ico_star_lv1.png";
        QTest::newRow("saturating") << QJsonValue("99999999999") << "ico_star_lv5.png";
        QTest::newRow("number") << QJsonValue(2) << "ico_star_lv2.png";
    }
    void starsFromTheGradeText()
    {
        QFETCH(QJsonValue, orderStar);
        QFETCH(QString, image);
        // The test starts from a completed record in state 4 and either replaces its grade or
        // leaves it out.
        QJsonObject completed = request("A", 4);
        completed.remove("orderStar");
        if (!orderStar.isUndefined())
            completed.insert("orderStar", orderStar);
        m_service->setJsonReply(kPayEndpoint, reply(true, {completed}));
        AccountRequestListVC *list = showList(true);
        QVERIFY(list);
        auto *cell = qobject_cast<AccountPayCompleteCell *>(cellAt(list, 0));
        QVERIFY(cell);
        QCOMPARE(cell->theCreditLevelContentView()->imageName(), image);
        // The total label prefixes the record's theCount of 1000, and the complete tag shows its
        // fixed text.
        QCOMPARE(cell->thePayTotoalMoneyLabel()->text(), QStringLiteral("分享1000"));
        QCOMPARE(cell->theCompleteTagLabel()->text(), QStringLiteral("已完成"));
    }

    // Times in the test's time zone (UTC+8): the apply date is the record's "datetime", the
    // pairing date its "matchedTime", both as "yy.M.d HH:mm".
    void cardsShowTheirDates_data()
    {
        QTest::addColumn<bool>("payout");
        QTest::addColumn<QString>("datetime");
        QTest::addColumn<QString>("matchedTime");
        QTest::addColumn<QString>("applied");
        QTest::addColumn<QString>("paired");
        QTest::newRow("payout, one-digit month and day") << true << "1772669220000" << "1772812740000"
                                                         << "26.3.5 08:07" << "26.3.6 23:59";
        QTest::newRow("harvest, across the new year") << false << "1767195000000" << "1772669220000"
                                                      << "25.12.31 23:30" << "26.3.5 08:07";
    }
    void cardsShowTheirDates()
    {
        QFETCH(bool, payout);
        QFETCH(QString, datetime);
        QFETCH(QString, matchedTime);
        QFETCH(QString, applied);
        QFETCH(QString, paired);
        QJsonArray records;
        // Records Q, P and D in states 0, 3 and 4 fill the queued, process and complete rows in
        // that order. Only P gets a deadline, 90 s ahead.
        for (const auto &[id, state] : {std::pair{"Q", 0}, std::pair{"P", 3}, std::pair{"D", 4}}) {
            QJsonObject record = request(QLatin1String(id), state, state == 3 ? msFromNow(90) : QString());
            record.insert("datetime", datetime);
            record.insert("matchedTime", matchedTime);
            records.append(record);
        }
        m_service->setJsonReply(payout ? kPayEndpoint : kGainEndpoint, reply(payout, records));
        AccountRequestListVC *list = showList(payout);
        QVERIFY(list);
        // The shared AccountRequest cell bases are used, so the same date checks work for either
        // side.
        auto *queued = qobject_cast<AccountRequestInQueueCell *>(cellAt(list, 0));
        auto *process = qobject_cast<AccountRequestProcessCell *>(cellAt(list, 1));
        auto *done = qobject_cast<AccountRequestCompleteCell *>(cellAt(list, 2));
        QVERIFY(queued && process && done);
        QCOMPARE(queued->theDateContentLabel()->text(), applied);
        QCOMPARE(process->theApplyDateContentLabel()->text(), applied);
        QCOMPARE(process->theCreateDateContentLabel()->text(), paired);
        QCOMPARE(done->theApplyDateContentLabel()->text(), applied);
        QCOMPARE(done->theCreateDateContentLabel()->text(), paired);
    }

    void cardsShowTheirRecord()
    {
        // The harvest side is used here, with one record for each cell kind.
        m_service->setJsonReply(kGainEndpoint, reply(false, {request("Q", 0), request("P", 3, msFromNow(90)), request("D", 4)}));
        AccountRequestListVC *list = showList(false);
        QVERIFY(list);
        auto *queued = qobject_cast<AccountGainInQueueCell *>(cellAt(list, 0));
        auto *process = qobject_cast<AccountGainProcessCell *>(cellAt(list, 1));
        auto *done = qobject_cast<AccountGainCompleteCell *>(cellAt(list, 2));
        QVERIFY(queued && process && done);
        QCOMPARE(queued->theNumberContentLabel()->text(), QStringLiteral("F-Q"));
        // 1765677000000 ms is 2025-12-14 09:50 in the test's time zone.
        QCOMPARE(queued->theDateContentLabel()->text(), QStringLiteral("25.12.14 09:50"));
        QCOMPARE(queued->theMoneyTitleLabel()->text(), QStringLiteral("收获数额："));
        QCOMPARE(queued->theMoneyContentLabel()->text(), QStringLiteral("1000"));
        QCOMPARE(process->theLeftTipView()->theBgImageName(), QStringLiteral("ico_state_bg2"));
        QCOMPARE(process->theSateLabel()->text(), QStringLiteral("状态：进行中"));
        // A deadline 90 s ahead reads 00:01:30.
        QCOMPARE(process->theLeftTipView()->theTimeLabel()->text(), QStringLiteral("00:01:30"));
        QCOMPARE(done->theCreditLevelTitleLabel()->text(), QStringLiteral("收获数额："));
        QCOMPARE(done->thePayTotoalMoneyLabel()->text(), QStringLiteral("1000"));
        // On the harvest side the completed card shows the amount in that colour and has no grade
        // view.
        QCOMPARE(done->thePayTotoalMoneyLabel()->palette().color(QPalette::WindowText), QColor(34, 174, 255));
        QVERIFY(!done->theCreditLevelContentView());
        // Cards: a 5-point band under each, lines of equal height.
        QCOMPARE(queued->theContentView()->geometry(), QRect(4, 0, 371, 85));
        QCOMPARE(process->theContentView()->geometry(), QRect(115, 0, 260, 85));
        QCOMPARE(queued->theNumberTitleLabel()->geometry(), QRect(10, 5, 60, 25));
        // The tag image sits 72 from the content's right edge and is centred vertically: (85 - 48)
        // / 2 = 18.
        QCOMPARE(queued->theTagImageView()->geometry(), QRect(371 - 72, (85 - 48) / 2, 52, 48));
        QCOMPARE(process->theNumberTitleLabel()->geometry().x(), 5);

        // An empty reply shows the placeholder, and the empty list still pulls.
        m_service->setJsonReply(kGainEndpoint, reply(false, {}));
        pullDown(list);
        QVERIFY(list->theTabelView()->isEmptyPlaceholderShown());
        QCOMPARE(list->theTabelView()->emptyPlaceholder()->title(), QStringLiteral("您的收获还空着"));
        // A second pull-down on the empty list must still send exactly one request.
        const int before = m_service->requestCount();
        pullDown(list);
        QCOMPARE(m_service->requestCount(), before + 1);
    }
};

// REGISTER_TEST adds the class to the test registry. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
REGISTER_TEST(RequestListTest);
#include "RequestListTest.moc"
