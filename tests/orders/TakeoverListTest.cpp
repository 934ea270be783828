/*
 * Tests the account tab's takeover list against a fake service. showList builds the tab bar in a
 * key window, selects the account tab and taps its takeover header button. It returns the list
 * once a badge-refresh post has arrived and all transfers have ended. Tests script replies for the
 * list and take-over endpoints, then check the split into a section of orders to take over and one
 * of taken-over orders, plus row heights and the pruning of stored notifications. They also cover
 * dropping of stale replies, the password sheet's request, opening the detail and dialling. init
 * starts the message managers for the test member; cleanup restarts them with an empty member.
 */
#include "FakeService.h"
#include "MarketTestSupport.h"
#include "ScreenTestHelpers.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "network/AppConfig.h"
#include "orders/AccountController.h"
#include "orders/AccountHeaderBarButton.h"
#include "orders/AccountManagerHeaderBar.h"
#include "orders/AccountTakeOverChildVC.h"
#include "orders/CanTakeoverOrderCell.h"
#include "orders/HasTakenoverOrderCell.h"
#include "orders/MarketCardView.h"
#include "orders/TakeoverOrderDetailVC.h"
#include "platform/Dialer.h"
#include "platform/EmptyPlaceholder.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/Window.h"
#include "session/Encrypt.h"
#include "session/MemberManager.h"
#include "shell/BaseTabBarController.h"
#include "store/BadgeLabel.h"
#include "store/GainOrderMessageManager.h"
#include "store/HomeMessageManager.h"
#include "store/MessageModel.h"
#include "store/PayOrderMessageManager.h"
#include "store/TakeOverOrderDBHelper.h"
#include "store/TakeOverOrderMessageManager.h"
#include "ui/BottomPassManager.h"
#include "ui/PassToolBar.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace MarketTestSupport;

namespace {
// Member logged in by init and stamped on stored rows, so the store's counts belong to the
// logged-in member.
const QString kTakeoverListMember = QStringLiteral("4711");
const QString kListEndpoint = QStringLiteral("tuOrderDivisionListForTakingOver.tuhtml");
const QString kTakeOverEndpoint = QStringLiteral("tuOrderDivisionTakingOver.tuhtml");

// Sets the member, then starts all four message managers; cleanup calls it with an empty id to
// restart them with no member.
void logInAndStartMessages(const QString &memberId)
{
    Member member;
    member.memberId = memberId;
    MemberManager::shareInstance()->setMember(member);
    HomeMessageManager::shareInstance()->start();
    PayOrderMessageManager::shareInstance()->start();
    GainOrderMessageManager::shareInstance()->start();
    TakeOverOrderMessageManager::shareInstance()->start();
}

// Stores count takeover rows (type 8) for the order.
void storeTakeoverRows(const QString &orderId, int count)
{
    for (int i = 0; i < count; ++i) {
        MessageModel message;
        message.setTheMemberId(kTakeoverListMember);
        message.setTheMessageType(8);
        // A takeover notification keys its order by the child id.
        message.setTheChildOrderId(orderId);
        TakeOverOrderMessageManager::shareInstance()->insertMessage(message);
    }
}

// Rereads the store before reading, so the count reflects stored rows; an order with no entry
// gives 0.
int storedCount(const QString &orderId)
{
    TakeOverOrderMessageManager::shareInstance()->reloadData();
    const auto model = TakeOverOrderMessageManager::shareInstance()->badgeValueModelFromTheTakeOverSet(orderId);
    return model ? model->theTotalBadgeValue() : 0;
}

// The orders' tableIds, in list order.
QStringList idsOf(const QList<AccountTakeOverChildVC::Order> &orders)
{
    QStringList ids;
    for (const auto &order : orders)
        ids << order->tableId;
    return ids;
}
} // namespace

class TakeoverListTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<FakeService> m_service;
    QPointer<Window> m_window;
    QPointer<BaseTabBarController> m_tabs;
    QPointer<AccountController> m_account;
    // Key under which the badge observer is added in init and removed in cleanup.
    QObject m_observer;
    // Posts of the badge-refresh notification since init; an applied list load adds one.
    int m_badgePosts = 0;

    // The account tab on screen with the takeover list shown and its first load applied.
    AccountTakeOverChildVC *showList()
    {
        m_tabs = new BaseTabBarController;
        m_window = new Window;
        m_window->setRootViewController(m_tabs);
        m_window->makeKeyAndVisible();
        // Index 1 is the account tab; its stack's root is the account controller.
        m_tabs->setSelectedIndex(1);
        auto *stack = qobject_cast<NavigationController *>(m_tabs->viewControllers().value(1));
        m_account = qobject_cast<AccountController *>(stack->viewControllers().value(0));
        const int before = m_badgePosts;
        QTest::mouseClick(m_account->theHeaderBar()->theTakeOverButton(), Qt::LeftButton);
        // After the tap, the takeover list is the account's third child controller.
        auto *list = qobject_cast<AccountTakeOverChildVC *>(m_account->theChildViewControllerArray().value(2));
        // The account tab's own lists post the badge too: the take-over list's first answer is
        // handled once every transfer has ended.
        if (!list || !QTest::qWaitFor([&] { return m_badgePosts > before; }, 5000) ||
            !FakeService::waitForTransfersToEnd())
            return nullptr;
        return list;
    }

    // A load counts as done once the request count is reached and the pull-to-refresh header has
    // stopped.
    void waitForLoads(int count)
    {
        QVERIFY(QTest::qWaitFor([&] { return m_service->requestCount(kListEndpoint) >= count; }, 5000));
        QTRY_VERIFY(!m_list->takeoverTableView()->refreshHeader()->isRefreshing());
    }

    // Scrolls the row into view and processes events so the table creates the cell. Returns null
    // when there is no cell or it is of another class.
    template <class Cell>
    Cell *cellAt(qint64 section, qint64 row)
    {
        TableView *table = m_list->takeoverTableView();
        table->scrollToRowAtIndexPath(IndexPath{section, row}, TableViewScrollArea::ScrollPosition::None);
        QApplication::processEvents();
        return qobject_cast<Cell *>(table->cellForRowAtIndexPath(IndexPath{section, row}));
    }

    QString headerTitle(qint64 section)
    {
        QWidget *header = m_list->takeoverTableView()->headerViewForSection(section);
        auto *label = header ? header->findChild<QLabel *>(QStringLiteral("sectionTitleLabel")) : nullptr;
        return label ? label->text() : QStringLiteral("<none>");
    }

    // Taps "接管" on a row of the first section and types the password into the sheet.
    BottomPassManager *openSheet(int row, const QString &typed)
    {
        // Returns null if the row has no cell or the sheet does not show after the tap.
        auto *cell = cellAt<CanTakeoverOrderCell>(0, row);
        if (!cell)
            return nullptr;
        QTest::mouseClick(cell->takeoverButton(), Qt::LeftButton);
        BottomPassManager *sheet = m_list->thePassManager();
        if (!sheet || !sheet->isShowing())
            return nullptr;
        typeText(sheet->theToolBar()->theInputTextField(), typed);
        return sheet;
    }

    // Set by each test from showList; it reads null once the list is destroyed with the window.
    QPointer<AccountTakeOverChildVC> m_list;

private Q_SLOTS:
    void initTestCase() { Screen::mainScreen()->show(); }
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_service = std::make_unique<FakeService>();
        QVERIFY(m_service->start());
        Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), m_service->baseUrl());
        // The account tab's other two lists get bare successes, so they load without orders.
        m_service->setJsonReply(QStringLiteral("tuWalletPayoutListForMe.tuhtml"), R"({"result":"success"})");
        m_service->setJsonReply(QStringLiteral("tuWalletHarvestListForMe.tuhtml"), R"({"result":"success"})");
        logInAndStartMessages(kTakeoverListMember);
        m_badgePosts = 0;
        NotificationCenter::defaultCenter().addObserver(&m_observer, QStringLiteral("RefreshAccountTabbarAndHeaderBadge"),
                                                        [this](const Notification &) { ++m_badgePosts; });
    }
    void cleanup()
    {
        Dialer::setOpener({});
        NotificationCenter::defaultCenter().removeObserver(&m_observer);
        // Deletes the window and its controllers before the member and the managers are reset.
        delete m_window.data();
        MemberManager::shareInstance()->setMember(nullptr);
        // Restarts the managers with no member, then clears the member again.
        logInAndStartMessages(QString());
        MemberManager::shareInstance()->setMember(nullptr);
        m_service.reset();
        m_env.reset();
    }

    // The reply split by takingOverState into at most two sections, each in reply order.
    void sections_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("can");
        QTest::addColumn<QStringList>("has");
        QTest::addColumn<QStringList>("headers");
        // Only takingOverState 1, as a number or as the text "1", counts as taken over; 0, null
        // and 2 go to the first section.
        QTest::newRow("both kinds") << listReply({order("A", 0), order("C", "1"), order("B", QJsonValue()),
                                                  order("D", 1), order("E", 2)})
                                    << QStringList{"A", "B", "E"} << QStringList{"C", "D"}
                                    << QStringList{"可接管名单", "已接管名单"};
        QTest::newRow("only to take over") << listReply({order("A", 0), order("B", 0)}) << QStringList{"A", "B"}
                                           << QStringList{} << QStringList{"可接管名单"};
        QTest::newRow("only taken over") << listReply({order("C", 1), order("D", 1)}) << QStringList{}
                                         << QStringList{"C", "D"} << QStringList{"已接管名单"};
        // With no orders the table still has one section, with an empty title, and shows the
        // placeholder.
        QTest::newRow("none") << listReply({}) << QStringList{} << QStringList{} << QStringList{""};
        QTest::newRow("no list key") << QByteArray(R"({"result":"success"})") << QStringList{} << QStringList{}
                                     << QStringList{""};
    }
    void sections()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, can);
        QFETCH(QStringList, has);
        QFETCH(QStringList, headers);
        m_service->setJsonReply(kListEndpoint, reply);
        m_list = showList();
        QVERIFY(m_list);
        QCOMPARE(idsOf(m_list->canDataSource()), can);
        QCOMPARE(idsOf(m_list->hasDataSoruce()), has);
        TableView *table = m_list->takeoverTableView();
        QCOMPARE(table->numberOfSections(), headers.size());
        QStringList shown;
        for (qint64 section = 0; section < table->numberOfSections(); ++section) {
            shown << headerTitle(section);
            QCOMPARE(table->rectForHeaderInSection(section).height(), 25.0);
        }
        QCOMPARE(shown, headers);
        QCOMPARE(table->isEmptyPlaceholderShown(), can.isEmpty() && has.isEmpty());
        // The placeholder title is the same in every case, shown or not.
        QCOMPARE(table->emptyPlaceholder()->title(), QStringLiteral("暂无可接管名单"));

        // Heights: 135 only for the last row to take over; its card keeps 0.5 below it, the others 10.5.
        qint64 section = 0;
        for (int kind = 0; kind < 2; ++kind) {
            const QStringList &ids = kind == 0 ? can : has;
            if (ids.isEmpty())
                continue;
            const bool canSection = kind == 0;
            for (int row = 0; row < ids.size(); ++row) {
                const bool last = canSection && row == ids.size() - 1;
                // The last row to take over is 10 points shorter because its card has no gap below
                // it.
                QCOMPARE(table->rectForRowAtIndexPath(IndexPath{section, row}).height(), last ? 135.0 : 145.0);
                TakeoverOrderCardCell *cell = canSection ? static_cast<TakeoverOrderCardCell *>(cellAt<CanTakeoverOrderCell>(section, row))
                                                         : cellAt<HasTakenoverOrderCell>(section, row);
                QVERIFY(cell);
                QCOMPARE(cell->orderModel()->tableId, ids.at(row));
                // geometry().bottom() is the card's last pixel row, hence the −1 in the space
                // below the card.
                const int below = cell->height() - cell->backView()->geometry().bottom() - 1;
                QVERIFY2(last ? below <= 1 : qAbs(below - 10) <= 1, qPrintable(QString::number(below)));
            }
            ++section;
        }
    }

    // After each applied load only the taken-over orders keep their stored notifications.
    void pruningKeepsOnlyTakenOverOrders_data()
    {
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QString>("message"); // null: the load is applied
        const QStringList all{"A", "C", "X"};
        const QString malformed = QStringLiteral("数据错误");
        // Builds a success body around raw list text, for shapes listReply cannot make.
        const auto withList = [](const char *list) {
            return QByteArray(R"({"result":"success","orderDivisionList":)") + list + '}';
        };
        QTest::newRow("taken over C") << listReply({order("A", 0), order("C", 1)}) << QStringList{"C"} << QString();
        QTest::newRow("empty list") << listReply({}) << QStringList{} << QString();
        // No list key, or null: no orders.
        QTest::newRow("no list key") << QByteArray(R"({"result":"success"})") << QStringList{} << QString();
        QTest::newRow("list null") << withList("null") << QStringList{} << QString();
        // A refusal keeps all three orders' rows and shows the reply's info.
        QTest::newRow("failure") << QByteArray(R"({"result":"fail","info":"系统繁忙"})") << all << QStringLiteral("系统繁忙");
        QTest::newRow("list as text") << withList(R"("C")") << all << malformed;
        QTest::newRow("list as object") << withList(R"({"tableId":"C"})") << all << malformed;
        // A list whose items are not all records is as malformed as one that is no list.
        QTest::newRow("list of numbers") << withList("[1,2,3]") << all << malformed;
        QTest::newRow("list of a text") << withList(R"(["x"])") << all << malformed;
        QTest::newRow("a record among numbers") << withList(R"([{"tableId":"C","takingOverState":1},1])") << all
                                                << malformed;
        QTest::newRow("a record in a nested list") << withList(R"([[{"tableId":"C","takingOverState":1}]])") << all
                                                   << malformed;
    }
    void pruningKeepsOnlyTakenOverOrders()
    {
        QFETCH(QByteArray, second);
        QFETCH(QStringList, kept);
        QFETCH(QString, message);
        const bool applied = message.isNull();
        // First load: A to take over, C and X taken over. The second load is the row's reply.
        m_service->enqueueReply(kListEndpoint, {200, listReply({order("A", 0), order("C", 1), order("X", 1)})});
        m_service->enqueueReply(kListEndpoint, {200, second});
        m_list = showList();
        QVERIFY(m_list);
        // Rows are stored after the first load, so only the second load can prune them.
        for (const char *id : {"A", "C", "X"})
            storeTakeoverRows(QLatin1String(id), 2);
        const int posts = m_badgePosts;
        // Pulling to refresh starts the second load.
        m_list->takeoverTableView()->refreshHeader()->beginRefreshing();
        waitForLoads(2);
        for (const char *id : {"A", "C", "X"})
            QCOMPARE(storedCount(QLatin1String(id)), kept.contains(QLatin1String(id)) ? 2 : 0);
        // An applied load posts one badge refresh; a failed or malformed one posts none.
        QCOMPARE(m_badgePosts, applied ? posts + 1 : posts);
        if (!applied) {
            // A load that is not applied keeps the previous taken-over orders.
            QCOMPARE(idsOf(m_list->hasDataSoruce()), (QStringList{"C", "X"}));
            QCOMPARE(hudText(m_list.data()), message);
        }
    }

    // A load answered after a newer one was applied changes nothing, the store included.
    void aLateOlderLoadPrunesNothing()
    {
        m_service->setJsonReply(kListEndpoint, listReply({order("C", 1)}));
        m_list = showList();
        QVERIFY(m_list);
        // Stores a row for NEW, which the late reply lacks; applying the late reply would prune
        // it.
        storeTakeoverRows(QStringLiteral("NEW"), 1);
        // The second load is held back 600 ms; the third answers at once and includes NEW.
        ScriptedReply late{200, listReply({order("C", 1)})};
        late.delayMs = 600;
        m_service->enqueueReply(kListEndpoint, late);
        m_service->enqueueReply(kListEndpoint, {200, listReply({order("C", 1), order("NEW", 1)})});
        m_list->takeoverTableView()->refreshHeader()->beginRefreshing();
        QVERIFY(QTest::qWaitFor([&] { return m_service->requestCount(kListEndpoint) == 2; }, 5000));
        // A newer load goes out while the header still refreshes (as after a take-over).
        m_list->theHeaderBeginToRefresh();
        QVERIFY(QTest::qWaitFor([&] { return idsOf(m_list->hasDataSoruce()).contains(QStringLiteral("NEW")); }, 5000));
        QVERIFY(FakeService::waitForTransfersToEnd()); // the late answer came and was handled
        QCOMPARE(idsOf(m_list->hasDataSoruce()), (QStringList{"C", "NEW"}));
        // NEW's row survives the late reply.
        QCOMPARE(storedCount(QStringLiteral("NEW")), 1);
    }

    void takeOver_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QString>("message");
        // The password contains a space and non-ASCII text, so the hash must cover the whole typed
        // text.
        QTest::newRow("success") << QStringLiteral("pass 密1") << QByteArray(R"({"result":"success","info":"接管成功"})")
                                 << true << QStringLiteral("接管成功");
        QTest::newRow("wrong password") << QStringLiteral("123456")
                                        << QByteArray(R"({"result":"fail","info":"安全密码错误"})") << false
                                        << QStringLiteral("安全密码错误");
    }
    void takeOver()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, answer);
        QFETCH(bool, removed);
        QFETCH(QString, message);
        m_service->enqueueReply(kListEndpoint, {200, listReply({order("A", 0), order("B", 0), order("C", 1)})});
        // The reload answers late enough for the message to be read: its arrival hides the HUD.
        ScriptedReply reload{200, listReply({order("A", 0), order("C", 1), order("B", 1)})};
        reload.delayMs = 400;
        m_service->setReply(kListEndpoint, reload);
        m_service->setJsonReply(kTakeOverEndpoint, answer);
        m_list = showList();
        QVERIFY(m_list);
        // Row 1 of the first section is order B.
        BottomPassManager *sheet = openSheet(1, typed);
        QVERIFY(sheet);
        QTest::mouseClick(sheet->theToolBar()->theConfirmButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return m_service->requestCount(kTakeOverEndpoint) == 1; }, 5000));
        const RecordedRequest sent = m_service->requestsTo(kTakeOverEndpoint).constFirst();
        // p1 names the order and p2 is the MD5 of the typed text, in uppercase and never the text
        // itself.
        QCOMPARE(sent.field(QStringLiteral("p1")), QStringLiteral("B"));
        QCOMPARE(sent.field(QStringLiteral("p2")), Encrypt::md5Encrypt(typed));
        QVERIFY(sent.field(QStringLiteral("p2")) != typed);
        QCOMPARE(sent.field(QStringLiteral("p2")), sent.field(QStringLiteral("p2")).toUpper());
        if (removed) {
            // The reload that follows takes the list's HUD: the outcome shows on the key window.
            QTRY_VERIFY(ScreenTest::keyWindowHudWithText(message));
            // The row goes at once, then the whole list comes again from the server.
            QTRY_VERIFY(m_service->requestCount(kListEndpoint) == 2);
            waitForLoads(2);
            // B leaves the first section and shows as taken over, as the reload says.
            QCOMPARE(idsOf(m_list->canDataSource()), QStringList{"A"});
            QCOMPARE(idsOf(m_list->hasDataSoruce()), (QStringList{"C", "B"}));
            // Still there after the reload, for its full time.
            ProgressHUD *hud = ScreenTest::keyWindowHudWithText(message);
            QVERIFY(hud);
            // The outcome message hides after 2000 ms.
            QCOMPARE(hud->pendingHide()->interval(), 2000);
            // The list's own HUD is clear once the reload has answered.
            QVERIFY(hudText(m_list.data()).isEmpty());
        } else {
            // A refusal shows its message on the list, sends no reload and keeps B.
            QTRY_COMPARE(hudText(m_list.data()), message);
            QVERIFY(FakeService::waitForTransfersToEnd());
            QCOMPARE(m_service->requestCount(kListEndpoint), 1);
            QCOMPARE(idsOf(m_list->canDataSource()), (QStringList{"A", "B"}));
        }
    }

    void removalRowGoesBeforeTheReload()
    {
        // The first load has A and B; the reload, held back 500 ms, has only A.
        m_service->enqueueReply(kListEndpoint, {200, listReply({order("A", 0), order("B", 0)})});
        ScriptedReply slow{200, listReply({order("A", 0)})};
        slow.delayMs = 500;
        m_service->setReply(kListEndpoint, slow);
        m_service->setJsonReply(kTakeOverEndpoint, R"({"result":"success","info":"接管成功"})");
        m_list = showList();
        QVERIFY(m_list);
        BottomPassManager *sheet = openSheet(1, QStringLiteral("1"));
        QVERIFY(sheet);
        QTest::mouseClick(sheet->theToolBar()->theConfirmButton(), Qt::LeftButton);
        // Waits for the reload's request while its reply is still held.
        QVERIFY(QTest::qWaitFor([&] { return m_service->requestCount(kListEndpoint) == 2; }, 5000));
        // The last row is gone from the table before the reload answers; the table asks no row past the end.
        QCOMPARE(idsOf(m_list->canDataSource()), QStringList{"A"});
        QCOMPARE(m_list->takeoverTableView()->numberOfRows(), 1);
        // A is now the last row of the section, so it takes the shorter 135.
        QCOMPARE(m_list->takeoverTableView()->rectForRowAtIndexPath(IndexPath{0, 0}).height(), 135.0);
    }

    void cancelSendsNothing()
    {
        m_service->setJsonReply(kListEndpoint, listReply({order("A", 0)}));
        m_list = showList();
        QVERIFY(m_list);
        // Types a password, then cancels.
        BottomPassManager *sheet = openSheet(0, QStringLiteral("secret"));
        QVERIFY(sheet);
        QTest::mouseClick(sheet->theToolBar()->theCancelButton(), Qt::LeftButton);
        QVERIFY(!sheet->isShowing());
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(m_service->requestCount(kTakeOverEndpoint), 0);
        QCOMPARE(idsOf(m_list->canDataSource()), QStringList{"A"});
    }

    // The take-over succeeds after the list was reloaded: that object is no longer shown.
    void successAfterAReloadRemovesNothing()
    {
        // Every list load returns A and B; the take-over reply is held back 500 ms.
        m_service->setJsonReply(kListEndpoint, listReply({order("A", 0), order("B", 0)}));
        ScriptedReply slow{200, R"({"result":"success","info":"接管成功"})"};
        slow.delayMs = 500;
        m_service->setReply(kTakeOverEndpoint, slow);
        m_list = showList();
        QVERIFY(m_list);
        BottomPassManager *sheet = openSheet(1, QStringLiteral("1"));
        QVERIFY(sheet);
        QTest::mouseClick(sheet->theToolBar()->theConfirmButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return m_service->requestCount(kTakeOverEndpoint) == 1; }, 5000));
        // Reloads the list while the take-over is still in flight.
        m_list->takeoverTableView()->refreshHeader()->beginRefreshing();
        waitForLoads(2);
        QTRY_VERIFY(ScreenTest::keyWindowHudWithText(QStringLiteral("接管成功")));
        QVERIFY(FakeService::waitForTransfersToEnd());
        // The success still shows its message, but B stays in the list.
        QCOMPARE(idsOf(m_list->canDataSource()), (QStringList{"A", "B"}));
        QCOMPARE(m_service->requestCount(kListEndpoint), 2);
    }

    void detailTap_data()
    {
        // theState of the single taken-over order; the cancelled state 4 does not open the detail.
        QTest::addColumn<int>("theState");
        QTest::addColumn<bool>("opens");
        QTest::newRow("waiting") << 1 << true;
        QTest::newRow("reported") << 2 << true;
        QTest::newRow("cancelled") << 4 << false;
    }
    void detailTap()
    {
        QFETCH(int, theState);
        QFETCH(bool, opens);
        m_service->setJsonReply(kListEndpoint, listReply({order("C", 1, theState)}));
        m_list = showList();
        QVERIFY(m_list);
        // Rows for C, and also for D, which is not in the list.
        storeTakeoverRows(QStringLiteral("C"), 3);
        storeTakeoverRows(QStringLiteral("D"), 1);
        // Reloads the table so the badges read the new rows.
        m_list->takeoverTableView()->reloadData();
        auto *cell = cellAt<HasTakenoverOrderCell>(0, 0);
        QVERIFY(cell);
        // The badge counts C's rows only.
        QCOMPARE(cell->theBadgeLabel()->text(), QStringLiteral("3"));
        NavigationController *stack = m_account->navigationController();
        QTest::mouseClick(cell->detailButton(), Qt::LeftButton);
        auto *detail = qobject_cast<TakeoverOrderDetailVC *>(stack->topViewController());
        QCOMPARE(detail != nullptr, opens);
        if (!opens)
            return;
        QCOMPARE(detail->orderId(), QStringLiteral("C"));
        const int posts = m_badgePosts;
        const int loads = m_service->requestCount(kListEndpoint);
        // Back runs the block the list gave: C's rows are marked read, the badge is posted and the
        // list reloads.
        detail->leftbarButtonItemOnclick(nullptr);
        QTRY_COMPARE(stack->topViewController(), m_account.data());
        // That order's notifications count as read; the list comes again from the server.
        QCOMPARE(storedCount(QStringLiteral("C")), 0);
        QVERIFY(m_badgePosts > posts);
        QTRY_COMPARE(m_service->requestCount(kListEndpoint), loads + 1);
        waitForLoads(loads + 1);
    }

    // A real click through the window, at the arrow, the badge and the state text of a
    // taken-over row, opens the order's detail.
    void detailOpensFromAClickThroughTheWindow_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("arrow") << QStringLiteral("arrow");
        QTest::newRow("badge") << QStringLiteral("badge");
        QTest::newRow("state text") << QStringLiteral("state");
    }
    void detailOpensFromAClickThroughTheWindow()
    {
        QFETCH(QString, where);
        // A fills section 0, so taken-over C is row 0 of section 1.
        m_service->setJsonReply(kListEndpoint, listReply({order("A", 0), order("C", 1, 1)}));
        m_list = showList();
        QVERIFY(m_list);
        storeTakeoverRows(QStringLiteral("C"), 2);
        m_list->takeoverTableView()->reloadData();
        auto *cell = cellAt<HasTakenoverOrderCell>(1, 0);
        QVERIFY(cell);
        // Waits until the cell and its badge are visible, so the click can hit them.
        QTRY_VERIFY(cell->isVisible() && cell->theBadgeLabel()->isVisible());
        QCOMPARE(cell->stateLabel()->text(), QStringLiteral("等待确定"));
        // Let any pending layout of the table and its rows run, as it would on screen.
        QApplication::processEvents();
        QWidget *card = cell->backView();
        // The arrow is drawn 6 points in from the card's right edge, 8 by 13, centred on 99.
        QPoint at;
        QWidget *target = card;
        // The arrow's centre is 6 + 4 = 10 points in from the card's right edge.
        if (where == QLatin1String("arrow"))
            at = QPoint(card->width() - 6 - 4, 99);
        else if (where == QLatin1String("badge"))
            target = cell->theBadgeLabel();
        else
            target = cell->stateLabel();
        if (target != card) {
            QVERIFY(!target->geometry().isEmpty());
            // The badge and the state text are clicked at their centres.
            at = target->rect().center();
        }
        QWidget *top = cell->window();
        const QPoint inWindow = target->mapTo(top, at);
        NavigationController *stack = m_account->navigationController();
        // Clicking through the window handle lets the widget tree decide which widget gets the
        // click, so a widget lying on top would take it.
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow);
        auto *detail = qobject_cast<TakeoverOrderDetailVC *>(stack->topViewController());
        // On failure, the message names the class of the widget under the click.
        QVERIFY2(detail, qPrintable(QStringLiteral("the click reached %1")
                                        .arg(top->childAt(inWindow) ? top->childAt(inWindow)->metaObject()->className()
                                                                    : "nothing")));
        QCOMPARE(detail->orderId(), QStringLiteral("C"));
    }

    // Both cells hand the stored number to the list, which dials digits and one leading "+" only.
    void dialling_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("dialled");
        // Each number is tested once per kind of row.
        for (int taken : {0, 1}) {
            const char *kind = taken ? "taken over" : "to take over";
            QTest::addRow("%s plain", kind) << QStringLiteral("13800138000") << QStringLiteral("tel:13800138000");
            QTest::addRow("%s grouped", kind) << QStringLiteral("+86 138-0013-8000") << QStringLiteral("tel:+8613800138000");
            // An explicitly empty string, not a null one.
            QTest::addRow("%s empty", kind) << QString(QLatin1String("")) << QString();
            QTest::addRow("%s letters", kind) << QStringLiteral("abc") << QString();
        }
    }
    void dialling()
    {
        QFETCH(QString, number);
        QFETCH(QString, dialled);
        // The kind of row is read from the data tag's prefix.
        const bool taken = QString::fromLatin1(QTest::currentDataTag()).startsWith(QLatin1String("taken"));
        QList<QUrl> opened;
        Dialer::setOpener([&opened](const QUrl &url) {
            opened << url;
            return true;
        });
        // The single order is taken over or not per row, in state 1, with that row's phone number.
        m_service->setJsonReply(kListEndpoint, listReply({order("A", taken ? 1 : 0, 1, number)}));
        m_list = showList();
        QVERIFY(m_list);
        TakeoverOrderCardCell *cell = taken ? static_cast<TakeoverOrderCardCell *>(cellAt<HasTakenoverOrderCell>(0, 0))
                                            : cellAt<CanTakeoverOrderCell>(0, 0);
        QVERIFY(cell);
        QTest::mouseClick(cell->dialButton(), Qt::LeftButton);
        // The prompt appears only when there is something to dial.
        QCOMPARE(ScreenTest::confirmDialPrompt(), !dialled.isEmpty());
        if (dialled.isEmpty()) {
            QVERIFY(opened.isEmpty());
        } else {
            QCOMPARE(opened.size(), 1);
            QCOMPARE(opened.constFirst().toString(), dialled);
        }
    }

    // A load synchronises the store before its rows are drawn: a row never shows a count that
    // the store (and with it the header's badge) no longer holds.
    void aLoadDrawsItsRowsFromTheSynchronisedStore()
    {
        m_service->setJsonReply(kListEndpoint, listReply({order("C", 1)}));
        m_list = showList();
        QVERIFY(m_list);
        storeTakeoverRows(QStringLiteral("C"), 1);
        // The row goes from the store behind the counts in memory, as when it is cleared elsewhere.
        TakeOverOrderDBHelper::shareInstance()->deleteMessageWithFatherOrderId(QStringLiteral("C"), kTakeoverListMember);
        QCOMPARE(TakeOverOrderMessageManager::shareInstance()->theTotalMessageValue(), 1);
        m_list->takeoverTableView()->refreshHeader()->beginRefreshing();
        waitForLoads(2);
        // The load resynchronises the counts from the store, which gives 0.
        QCOMPARE(TakeOverOrderMessageManager::shareInstance()->theTotalMessageValue(), 0);
        auto *cell = cellAt<HasTakenoverOrderCell>(0, 0);
        QVERIFY(cell);
        QVERIFY(cell->theBadgeLabel()->isHidden());
    }

    // A push about a takeover only redraws the badges from the store.
    void aPushRedrawsTheBadgesWithoutALoad()
    {
        m_service->setJsonReply(kListEndpoint, listReply({order("C", 1)}));
        m_list = showList();
        QVERIFY(m_list);
        auto *cell = cellAt<HasTakenoverOrderCell>(0, 0);
        QVERIFY(cell);
        QVERIFY(cell->theBadgeLabel()->isHidden());
        // 120 rows: any count over 99 shows as "99+".
        storeTakeoverRows(QStringLiteral("C"), 120);
        NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("RemoteNotification_TakeOver"));
        cell = cellAt<HasTakenoverOrderCell>(0, 0);
        QCOMPARE(cell->theBadgeLabel()->text(), QStringLiteral("99+"));
        QVERIFY(FakeService::waitForTransfersToEnd());
        // The push only redraws the badges; it sends no new list request.
        QCOMPARE(m_service->requestCount(kListEndpoint), 1);
    }
};

// Registers the class with the runner.
REGISTER_TEST(TakeoverListTest);
#include "TakeoverListTest.moc"
