/*
 * Drives the free market screen end to end against a fake HTTP service. Each test scripts replies
 * for the page list and takeover endpoints, pushes the market onto a fresh navigation stack in a
 * visible window, then checks the rows, the requests sent and the HUD text. Before every test,
 * init builds a new test environment, service, base-URL override and logged-in member, and cleanup
 * tears them down in reverse, so replies and recorded requests never carry over. Paging is driven
 * through the table's pull-up footer and pull-down header, and idle() is used to wait until both
 * have finished.
 */
#include "FakeService.h"
#include "MarketTestSupport.h"
#include "ScreenTestHelpers.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "network/AppConfig.h"
#include "orders/FreeMarketCell.h"
#include "orders/FreeMarketHeaderView.h"
#include "orders/FreeMarketIntroduceVC.h"
#include "orders/FreeMarketVC.h"
#include "orders/MarketCardView.h"
#include "platform/Dialer.h"
#include "platform/EmptyPlaceholder.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/Timer.h"
#include "platform/WebView.h"
#include "platform/Window.h"
#include "session/Encrypt.h"
#include "session/MemberManager.h"
#include "ui/BottomPassManager.h"
#include "ui/PassToolBar.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace MarketTestSupport;

namespace {
// The list endpoint; its p1 field carries the page number and p2 the page size.
const QString kPageEndpoint = QStringLiteral("tuOrderDivisionInFreeMarketList.tuhtml");
// The endpoint that a confirmed takeover posts to.
const QString kTakeOverEndpoint = QStringLiteral("tuOrderDivisionTakingOver.tuhtml");
// Notification name counted in theTickRunsOnlyWhileVisible to see each timer tick.
const QString kTick = QStringLiteral("FREEMARKET_TIME_CELL");

// Table ids of the rows in order, so whole lists can be compared in one step.
QStringList idsOf(const QList<FreeMarketVC::Order> &orders)
{
    QStringList ids;
    for (const auto &order : orders)
        ids << order->tableId;
    return ids;
}

// Ids prefix1..prefixN, matching what orders(prefix, count) sends; for example range("A", 3) gives
// A1, A2, A3, and a count of 0 gives an empty list.
QStringList range(const QString &prefix, int count)
{
    QStringList ids;
    for (int i = 1; i <= count; ++i)
        ids << prefix + QString::number(i);
    return ids;
}
} // namespace

class FreeMarketTest : public QObject
{
    Q_OBJECT
private:
    // Fresh per test; advanceSeconds on it moves the time that the cells count down against.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<FakeService> m_service;
    // QPointer fields read null after their object is destroyed instead of dangling.
    QPointer<Window> m_window;
    QPointer<NavigationController> m_stack;
    QPointer<FreeMarketVC> m_market;

    // The market pushed on a stack in a key window; its first page asked for.
    bool showMarket()
    {
        m_window = new Window;
        auto *root = new ViewController;
        m_stack = new NavigationController(root);
        m_window->setRootViewController(m_stack);
        m_window->makeKeyAndVisible();
        m_market = new FreeMarketVC;
        // Pushed without animation so it is the top controller immediately.
        m_stack->pushViewController(m_market, false);
        // Showing the market must trigger its first page request; this returns false if none
        // arrives within 5 s, and the caller's QVERIFY then fails the test.
        return QTest::qWaitFor([&] { return m_service->requestCount(kPageEndpoint) >= 1; }, 5000);
    }
    LoadMoreFooter *footer() { return m_market->orderListTableView()->loadMoreFooter(); }
    RefreshHeader *header() { return m_market->orderListTableView()->refreshHeader(); }
    // True only when neither the pull-down header nor the pull-up footer is still refreshing.
    bool idle() { return !header()->isRefreshing() && !footer()->isRefreshing(); }
    // The page numbers asked for so far, in order.
    QStringList pagesAsked()
    {
        // Reads the p1 field of every recorded list request, for example {"1", "2", "3"} after two
        // pull-ups.
        QStringList pages;
        for (const RecordedRequest &request : m_service->requestsTo(kPageEndpoint))
            pages << request.field(QStringLiteral("p1"));
        return pages;
    }
    // expectedRequests is the running total of list requests, not the number this pull-up adds:
    // after the first page, the first pull-up passes 2.
    void pullUp(int expectedRequests)
    {
        footer()->beginRefreshing();
        QVERIFY(QTest::qWaitFor([&] { return m_service->requestCount(kPageEndpoint) >= expectedRequests; }, 5000));
        // Also waits for the reply to be handled, so callers can read the rows right after.
        QTRY_VERIFY(idle());
    }
    FreeMarketCell *cellAt(int row)
    {
        TableView *table = m_market->orderListTableView();
        // Scrolling first makes the table create the row's cell, and processEvents lets that
        // layout happen before the lookup; the cast yields null for any other cell type.
        table->scrollToRowAtIndexPath(IndexPath{0, row}, TableViewScrollArea::ScrollPosition::None);
        QApplication::processEvents();
        return qobject_cast<FreeMarketCell *>(table->cellForRowAtIndexPath(IndexPath{0, row}));
    }

private Q_SLOTS:
    // The main screen is shown once for the whole run; layout checks such as the header width read
    // its size.
    void initTestCase() { Screen::mainScreen()->show(); }
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_service = std::make_unique<FakeService>();
        QVERIFY(m_service->start());
        // Points the app's base URL at the fake service so every request lands on it.
        Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), m_service->baseUrl());
        Member member;
        member.memberId = QStringLiteral("4711");
        // A member with an id is in place before any screen is built; cleanup sets it back to
        // none.
        MemberManager::shareInstance()->setMember(member);
    }
    void cleanup()
    {
        // Drops any dialer opener a test installed, so a later dial cannot write into a finished
        // test's captured locals.
        Dialer::setOpener({});
        // Deleting a null QPointer's data does nothing, so tests that never showed the market pass
        // through here too.
        delete m_window.data();
        MemberManager::shareInstance()->setMember(nullptr);
        // The service is reset before the environment, the reverse of init.
        m_service.reset();
        m_env.reset();
    }

    // On appearing, the market asks for page 1 with a page size of 15; rows are 145 high, and the
    // 46-high header spans the screen width above the table.
    void appearingAsksForTheFirstPageOfFifteen()
    {
        m_service->setJsonReply(kPageEndpoint, pageReply(1, 1, orders("A", 2)));
        QVERIFY(showMarket());
        const RecordedRequest first = m_service->requestsTo(kPageEndpoint).constFirst();
        QCOMPARE(first.field(QStringLiteral("p1")), QStringLiteral("1"));
        QCOMPARE(first.field(QStringLiteral("p2")), QStringLiteral("15"));
        QTRY_COMPARE(idsOf(m_market->dataSource()), range("A", 2));
        QCOMPARE(m_market->orderListTableView()->rectForRowAtIndexPath(IndexPath{0, 1}).height(), 145.0);
        QCOMPARE(m_market->headerView()->geometry(), QRect(0, 0, Screen::mainScreen()->width(), 46));
        QCOMPARE(m_market->orderListTableView()->geometry().top(), 46);

        // The rules page, and back: page 1 again, the rows replaced.
        m_service->setJsonReply(kPageEndpoint, pageReply(1, 1, orders("B", 1)));
        // Tapping the header's button pushes the rules screen; no list request is made while it is
        // on top.
        QTest::mouseClick(m_market->headerView()->tapButton(), Qt::LeftButton);
        auto *rules = qobject_cast<FreeMarketIntroduceVC *>(m_stack->topViewController());
        QVERIFY(rules);
        QVERIFY(rules->freemarketIntroducewebView()->toPlainText().contains(QStringLiteral("自由市场")));
        QCOMPARE(m_service->requestCount(kPageEndpoint), 1);
        m_stack->popViewControllerAnimated(false);
        // Coming back asks for page 1 again, and its rows replace A1..A2 rather than adding to
        // them.
        QTRY_COMPARE(m_service->requestCount(kPageEndpoint), 2);
        QTRY_COMPARE(idsOf(m_market->dataSource()), range("B", 1));
        QCOMPARE(pagesAsked(), (QStringList{"1", "1"}));
    }

    // Three pages: the pull-ups ask for 2 and 3, then say there is no more and hide the footer.
    void pagingToTheEnd()
    {
        // Replies are handed out in queue order: pages 1, 2 and 3 of 3, with 15, 15 and 4 rows, 34
        // in all.
        m_service->enqueueReply(kPageEndpoint, {200, pageReply(1, 3, orders("A", 15))});
        m_service->enqueueReply(kPageEndpoint, {200, pageReply(2, 3, orders("B", 15))});
        m_service->enqueueReply(kPageEndpoint, {200, pageReply(3, 3, orders("C", 4))});
        QVERIFY(showMarket());
        QTRY_VERIFY(idle());
        pullUp(2);
        pullUp(3);
        QCOMPARE(pagesAsked(), (QStringList{"1", "2", "3"}));
        QCOMPARE(idsOf(m_market->dataSource()), range("A", 15) + range("B", 15) + range("C", 4));
        // At page 3 of 3 this pull-up sends no request; instead it shows the no-more-data message
        // and hides the footer.
        footer()->beginRefreshing();
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(m_service->requestCount(kPageEndpoint), 3);
        QCOMPARE(hudText(m_market.data()), QStringLiteral("没有更多数据"));
        QVERIFY(footer()->isHidden());
        QVERIFY(idle());

        // A pull-down reloads page 1; with pages to come the footer is back.
        m_service->enqueueReply(kPageEndpoint, {200, pageReply(1, 3, orders("D", 15))});
        // Page 1 of 3 replaces all 34 rows with D1..D15 and, since pages remain, shows the footer
        // again.
        header()->beginRefreshing();
        QTRY_COMPARE(idsOf(m_market->dataSource()), range("D", 15));
        QVERIFY(!footer()->isHidden());
    }

    // Each row scripts the reply to the first pull-up after page A1..A15 of 3, the rows expected
    // after it, and the page the next pull-up asks for. A failed reply or a list sent as text
    // keeps the rows and retries page 2. A reply for page 1 replaces the rows, and other pages are
    // appended as sent, duplicates included. A reply for page 3 of 3 ends paging, and a reply
    // without a page number replaces the rows so the next pull-up asks for page 1.
    void pagingEdges_data()
    {
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("nextAsked"); // the page a further pull-up asks for, "" for none
        QTest::newRow("failed page 2") << QByteArray(R"({"result":"fail","info":"网络繁忙"})") << range("A", 15)
                                       << QStringLiteral("2");
        QTest::newRow("page 1 to a pull-up replaces") << pageReply(1, 3, orders("B", 2)) << range("B", 2)
                                                      << QStringLiteral("2");
        QTest::newRow("another page than asked") << pageReply(3, 3, orders("C", 1)) << range("A", 15) + range("C", 1)
                                                 << QString();
        QTest::newRow("duplicates stay") << pageReply(2, 3, orders("A", 2)) << range("A", 15) + range("A", 2)
                                         << QStringLiteral("3");
        QTest::newRow("no page number") << pageReply(QJsonValue(), 3, orders("B", 1)) << range("B", 1)
                                        << QStringLiteral("1");
        // A total far above the pages seen still leaves page 3 to ask for.
        QTest::newRow("huge total") << pageReply(2, 9223372036854775807.0, orders("B", 1))
                                    << range("A", 15) + range("B", 1) << QStringLiteral("3");
        QTest::newRow("list as text") << QByteArray(R"({"result":"success","pageNumber":2,"totalPage":3,"orderDivisionList":"x"})")
                                      << range("A", 15) << QStringLiteral("2");
    }
    void pagingEdges()
    {
        QFETCH(QByteArray, second);
        QFETCH(QStringList, rows);
        QFETCH(QString, nextAsked);
        m_service->enqueueReply(kPageEndpoint, {200, pageReply(1, 3, orders("A", 15))});
        m_service->enqueueReply(kPageEndpoint, {200, second});
        // Once the two queued replies are used, every list request gets an empty page 1 of 3, so
        // the last pull-up always has an answer.
        m_service->setJsonReply(kPageEndpoint, pageReply(1, 3, {}));
        QVERIFY(showMarket());
        QTRY_VERIFY(idle());
        pullUp(2);
        QCOMPARE(idsOf(m_market->dataSource()), rows);
        const int before = m_service->requestCount(kPageEndpoint);
        footer()->beginRefreshing();
        QVERIFY(FakeService::waitForTransfersToEnd());
        // With no page left there is no request within the wait, and the footer is hidden.
        if (nextAsked.isEmpty()) {
            QCOMPARE(m_service->requestCount(kPageEndpoint), before);
            QVERIFY(footer()->isHidden());
        } else {
            QTRY_COMPARE(m_service->requestCount(kPageEndpoint), before + 1);
            QCOMPARE(pagesAsked().constLast(), nextAsked);
        }
    }

    // A page of the list before the latest pull-down never lands on the fresh page 1.
    void aLatePageAfterAPullDownIsDropped()
    {
        m_service->enqueueReply(kPageEndpoint, {200, pageReply(1, 3, orders("A", 15))});
        // Page 2 answers 500 ms late, leaving time for the pull-down's page 1 to be requested and
        // answered first.
        ScriptedReply late{200, pageReply(2, 3, orders("B", 15))};
        late.delayMs = 500;
        m_service->enqueueReply(kPageEndpoint, late);
        m_service->enqueueReply(kPageEndpoint, {200, pageReply(1, 3, orders("C", 3))});
        QVERIFY(showMarket());
        QTRY_VERIFY(idle());
        footer()->beginRefreshing();
        // Waits only for page 2 to be asked, not answered, so the pull-down starts while it is in
        // flight.
        QVERIFY(QTest::qWaitFor([&] { return m_service->requestCount(kPageEndpoint) == 2; }, 5000));
        header()->beginRefreshing();
        QTRY_COMPARE(idsOf(m_market->dataSource()), range("C", 3));
        // After the late page 2 also arrives, the list is still C1..C3 and the held page number is
        // still 1.
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(idsOf(m_market->dataSource()), range("C", 3));
        QCOMPARE(m_market->resultModel()->pageNumber, 1);
        QVERIFY(idle());
    }

    // A pull-up while a pull-down is on its way is dropped: its page would follow the old list.
    void aPullUpDuringAPullDownIsDropped()
    {
        m_service->enqueueReply(kPageEndpoint, {200, pageReply(1, 3, orders("A", 15))});
        m_service->enqueueReply(kPageEndpoint, {200, pageReply(2, 3, orders("B", 15))});
        // The pull-down's page 1 is held back 200 ms so the footer can be pulled while it is
        // pending.
        ScriptedReply fresh{200, pageReply(1, 3, orders("C", 15))};
        fresh.delayMs = 200;
        m_service->enqueueReply(kPageEndpoint, fresh);
        m_service->enqueueReply(kPageEndpoint, {200, pageReply(2, 3, orders("D", 15))});
        QVERIFY(showMarket());
        QTRY_VERIFY(idle());
        pullUp(2);
        QCOMPARE(m_market->resultModel()->pageNumber, 2);

        header()->beginRefreshing();
        QVERIFY(QTest::qWaitFor([&] { return m_service->requestCount(kPageEndpoint) == 3; }, 5000));
        // Ignored at once: the footer never starts refreshing while the header is, and no request
        // is made.
        footer()->beginRefreshing();
        QVERIFY(!footer()->isRefreshing());
        QVERIFY(header()->isRefreshing());
        QTRY_COMPARE(idsOf(m_market->dataSource()), range("C", 15));
        QTRY_VERIFY(idle());
        QCOMPARE(pagesAsked(), (QStringList{"1", "2", "1"}));

        // The fresh list pages on from its own page 1.
        pullUp(4);
        QCOMPARE(pagesAsked(), (QStringList{"1", "2", "1", "2"}));
        QCOMPARE(idsOf(m_market->dataSource()), range("C", 15) + range("D", 15));
        QCOMPARE(m_market->resultModel()->pageNumber, 2);
    }

    // A pull-up before any page arrived finds nothing; a later first page with more brings the footer back.
    void theFooterComesBackAfterAFailedFirstPage()
    {
        // The first page fails, and its server message is shown in the HUD; the next queued reply
        // is a good page 1 of 2.
        m_service->enqueueReply(kPageEndpoint, {200, R"({"result":"fail","info":"网络繁忙"})"});
        m_service->enqueueReply(kPageEndpoint, {200, pageReply(1, 2, orders("A", 15))});
        QVERIFY(showMarket());
        QTRY_COMPARE(hudText(m_market.data()), QStringLiteral("网络繁忙"));
        // With no page loaded, the footer hides itself instead of asking for anything.
        footer()->beginRefreshing();
        QVERIFY(footer()->isHidden());
        QCOMPARE(m_service->requestCount(kPageEndpoint), 1);
        header()->beginRefreshing();
        QTRY_COMPARE(idsOf(m_market->dataSource()), range("A", 15));
        QVERIFY(!footer()->isHidden());
        QVERIFY(m_market->orderListTableView()->emptyPlaceholder()->title() == QStringLiteral("您的自由市场还空着"));
    }

    // One timer, only while the market is on screen; the cells count down on its tick.
    void theTickRunsOnlyWhileVisible()
    {
        QJsonObject soon = order("S");
        // The deadline is 2 h 5 min 9.7 s ahead; the label shows whole seconds, so it reads
        // 02:05:09.
        soon.insert("timeoutDatetime", QString::number(Clock::currentMSecsSinceEpoch() + (2 * 3600 + 5 * 60 + 9) * 1000 + 700));
        m_service->setJsonReply(kPageEndpoint, pageReply(1, 1, {soon}));
        int ticks = 0;
        QObject observer;
        // Counts every tick notification posted while the observer is registered; it is removed at
        // the end because the observer is a local.
        NotificationCenter::defaultCenter().addObserver(&observer, kTick, [&](const Notification &) { ++ticks; });
        QVERIFY(showMarket());
        QTRY_COMPARE(m_market->dataSource().size(), 1);
        QPointer<Timer> timer = m_market->theCuntDownTimer();
        QVERIFY(timer);
        // Starting again while a timer runs keeps the same timer instead of adding a second one.
        m_market->startCutDown();
        QCOMPARE(m_market->theCuntDownTimer(), timer.data());
        FreeMarketCell *cell = cellAt(0);
        QVERIFY(cell);
        QCOMPARE(cell->restTimeLabel()->text(), QStringLiteral("02:05:09"));
        m_env->advanceSeconds(3600);
        // Firing by hand after moving the clock one hour gives one notification, and the cell
        // recomputes its remaining time as 01:05:09.
        timer->fire();
        QCOMPARE(ticks, 1);
        QCOMPARE(cell->restTimeLabel()->text(), QStringLiteral("01:05:09"));
        m_env->advanceSeconds(8 * 3600);
        timer->fire();
        // Eight more hours pass the deadline; the label stops at zero rather than going negative,
        // and the takeover button stays enabled.
        QCOMPARE(cell->restTimeLabel()->text(), QStringLiteral("00:00:00"));
        QVERIFY(cell->takeoverButton()->isEnabled());

        // Covering the market with the rules screen drops its timer reference at once, and the
        // timer object itself is destroyed soon after.
        QTest::mouseClick(m_market->headerView()->tapButton(), Qt::LeftButton);
        QVERIFY(!m_market->theCuntDownTimer());
        QTRY_VERIFY(!timer);
        m_stack->popViewControllerAnimated(false);
        // Back on screen, a timer exists again.
        QTRY_VERIFY(m_market->theCuntDownTimer());
        NotificationCenter::defaultCenter().removeObserver(&observer);
    }

    void cellContent()
    {
        // An amount of 1500.5 is shown as 1500, the 11-digit phone number is grouped 3-4-4, and
        // the name and login code are each wrapped in Unicode isolate marks.
        QJsonObject plain = order("P", 0, 1, QStringLiteral("13812345678"));
        plain.insert("theCount", 1500.5);
        QJsonObject noTimeout = order("N");
        noTimeout.remove("timeoutDatetime");
        m_service->setJsonReply(kPageEndpoint, pageReply(1, 1, {plain, noTimeout}));
        QVERIFY(showMarket());
        QTRY_COMPARE(m_market->dataSource().size(), 2);
        FreeMarketCell *cell = cellAt(0);
        QVERIFY(cell);
        QCOMPARE(cell->nameLabel()->text(), QStringLiteral("\u2068何平\u2069(\u2068L-P\u2069)"));
        QCOMPARE(cell->phoneLabel()->text(), QStringLiteral("138-1234-5678"));
        QCOMPARE(cell->payAcountLabel()->text(), QStringLiteral("1500"));
        QCOMPARE(cell->restTimeLabel()->text(), QStringLiteral("01:00:00"));
        QCOMPARE(cell->backView()->geometry().top(), 10);
        // The takeover button is 64 by 29, placed 85 down and 72 in from the back view's right
        // edge.
        QCOMPARE(cell->takeoverButton()->geometry(), QRect(cell->backView()->width() - 72, 85, 64, 29));
        // An order with no timeout key shows a countdown of 00:00:00.
        cell = cellAt(1);
        QCOMPARE(cell->restTimeLabel()->text(), QStringLiteral("00:00:00"));
    }

    void dialling_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("dialled");
        // A plain number is dialled as is; spaces and dashes are dropped but the leading + is
        // kept; empty or letter-only numbers give no prompt and open nothing.
        QTest::newRow("plain") << QStringLiteral("13800138000") << QStringLiteral("tel:13800138000");
        QTest::newRow("grouped") << QStringLiteral("+86 138-0013-8000") << QStringLiteral("tel:+8613800138000");
        QTest::newRow("empty") << QString(QLatin1String("")) << QString();
        QTest::newRow("letters") << QStringLiteral("abc") << QString();
    }
    void dialling()
    {
        QFETCH(QString, number);
        QFETCH(QString, dialled);
        QList<QUrl> opened;
        // Collects the URLs instead of dialling; returning true reports the open as done, and
        // cleanup clears this opener.
        Dialer::setOpener([&opened](const QUrl &url) {
            opened << url;
            return true;
        });
        m_service->setJsonReply(kPageEndpoint, pageReply(1, 1, {order("A", 0, 1, number)}));
        QVERIFY(showMarket());
        QTRY_COMPARE(m_market->dataSource().size(), 1);
        FreeMarketCell *cell = cellAt(0);
        QVERIFY(cell);
        QTest::mouseClick(cell->dialButton(), Qt::LeftButton);
        // The result of confirmDialPrompt must match whether a number was expected to be dialled.
        QCOMPARE(ScreenTest::confirmDialPrompt(), !dialled.isEmpty());
        QCOMPARE(opened.size(), dialled.isEmpty() ? 0 : 1);
        if (!dialled.isEmpty())
            QCOMPARE(opened.constFirst().toString(), dialled);
    }

    // Row A2 of A1..A3 is taken over. Success removes it locally, while a failure or a cancel
    // keeps all three, with the server's message in the HUD on failure. If a pull-down reloads
    // page 1 while a delayed successful answer is pending, the reloaded A1..A3 stay whole.
    void takeOver_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("reloadFirst");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("message");
        const QByteArray ok = R"({"result":"success","info":"接管成功"})";
        QTest::newRow("success") << false << ok << false << QStringList{"A1", "A3"} << QStringLiteral("接管成功");
        QTest::newRow("failure") << false << QByteArray(R"({"result":"fail","info":"安全密码错误"})") << false
                                 << range("A", 3) << QStringLiteral("安全密码错误");
        QTest::newRow("success after a reload") << false << ok << true << range("A", 3) << QStringLiteral("接管成功");
        QTest::newRow("cancelled") << true << ok << false << range("A", 3) << QString();
    }
    void takeOver()
    {
        QFETCH(bool, cancel);
        QFETCH(QByteArray, answer);
        QFETCH(bool, reloadFirst);
        QFETCH(QStringList, rows);
        QFETCH(QString, message);
        m_service->setJsonReply(kPageEndpoint, pageReply(1, 1, orders("A", 3)));
        ScriptedReply reply{200, answer};
        reply.delayMs = reloadFirst ? 500 : 0;
        // The takeover answer is delayed only in the reload case, to leave room for the pull-down.
        m_service->setReply(kTakeOverEndpoint, reply);
        QVERIFY(showMarket());
        QTRY_COMPARE(m_market->dataSource().size(), 3);
        FreeMarketCell *cell = cellAt(1);
        QVERIFY(cell);
        QTest::mouseClick(cell->takeoverButton(), Qt::LeftButton);
        BottomPassManager *sheet = m_market->thePassManager();
        QVERIFY(sheet && sheet->isShowing());
        // Typed key by key, including the space, so the field sees what a keyboard would send.
        typeText(sheet->theToolBar()->theInputTextField(), QStringLiteral("密码 9"));
        if (cancel) {
            QTest::mouseClick(sheet->theToolBar()->theCancelButton(), Qt::LeftButton);
            // Cancelling sends no takeover request at all.
            QVERIFY(FakeService::waitForTransfersToEnd());
            QCOMPARE(m_service->requestCount(kTakeOverEndpoint), 0);
            QCOMPARE(idsOf(m_market->dataSource()), rows);
            return;
        }
        QTest::mouseClick(sheet->theToolBar()->theConfirmButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return m_service->requestCount(kTakeOverEndpoint) == 1; }, 5000));
        const RecordedRequest sent = m_service->requestsTo(kTakeOverEndpoint).constFirst();
        // p1 carries the row's table id, and p2 carries what Encrypt::md5Encrypt gives for the
        // typed password rather than the password itself.
        QCOMPARE(sent.field(QStringLiteral("p1")), QStringLiteral("A2"));
        QCOMPARE(sent.field(QStringLiteral("p2")), Encrypt::md5Encrypt(QStringLiteral("密码 9")));
        if (reloadFirst) {
            header()->beginRefreshing();
            QTRY_COMPARE(m_service->requestCount(kPageEndpoint), 2);
        }
        QTRY_COMPARE(hudText(m_market.data()), message);
        QCOMPARE(idsOf(m_market->dataSource()), rows);
        // The table's row count follows the data source, so a removed order is gone from the
        // screen too.
        QCOMPARE(m_market->orderListTableView()->numberOfRows(), rows.size());
        // Taking over reloads nothing from the server.
        QCOMPARE(m_service->requestCount(kPageEndpoint), reloadFirst ? 2 : 1);
    }
};

// Registers the class with the shared test runner; the moc include follows because Q_OBJECT is
// declared in this .cpp file.
REGISTER_TEST(FreeMarketTest);
#include "FreeMarketTest.moc"
