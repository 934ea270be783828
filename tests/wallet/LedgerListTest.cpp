/*
 * Runs the same paging scenarios against six list screens that derive from LastReplyPagedListVC,
 * then checks the row cells of the P, G and M ledgers. Each data-driven case names a kind, and
 * kind() maps that name to a screen factory, an endpoint, the key of the list in the reply, and
 * the title of the empty placeholder. A case first queues replies on that endpoint in the order
 * the screen will ask for them. It then opens the screen in a fresh World, drives the table's
 * header and footer, and counts what reached the service. The cell cases build cells directly and
 * check their icon, colour, text, layout and time formatting.
 */
#include "LedgerFixture.h"
#include "TestRegistry.h"

#include "platform/EmptyPlaceholder.h"
#include "platform/Images.h"
#include "wallet/HarvestDetailListVC.h"
#include "wallet/LastReplyPagedListVC.h"
#include "wallet/LedgerStyle.h"
#include "wallet/ShareDetailListVC.h"
#include "wallet/TakeoverDetailListVC.h"
#include "wallet/WalletFlowGListCell.h"
#include "wallet/WalletFlowGListVC.h"
#include "wallet/WalletFlowMListCell.h"
#include "wallet/WalletFlowMListVC.h"
#include "wallet/WalletFlowPListCell.h"
#include "wallet/WalletFlowPListVC.h"

#include <QBuffer>

#include <functional>

using namespace LedgerFixture;

namespace {

// One of the six lists that page by their last reply.
struct ListKind
{
    // Each call to make creates a new screen. emptyText is the title the placeholder must show
    // when the list is empty.
    std::function<LastReplyPagedListVC *()> make;
    QString endpoint;
    QString listKey;
    QString emptyText;
};

// A booking item for the P, G and M ledgers. Its description, p<page>-<i>, tells rows from
// different pages apart.
QJsonObject bookingItem(int page, int i)
{
    return {{QStringLiteral("theCount"), QStringLiteral("+%1.00").arg(i)},
            {QStringLiteral("theType"), QStringLiteral("SystemAdd")},
            {QStringLiteral("datetime"), QStringLiteral("1797213600000")},
            {QStringLiteral("theDescription"), QStringLiteral("p%1-%2").arg(page).arg(i)}};
}

// A record item for the three orderDivisionList screens. It is numbered the same way in flowNumber
// and has a count of 100 + i.
QJsonObject recordItem(int page, int i)
{
    return {{QStringLiteral("flowNumber"), QStringLiteral("p%1-%2").arg(page).arg(i)},
            {QStringLiteral("theCount"), 100 + i},
            {QStringLiteral("finishDatetime"), QStringLiteral("1797213600000")}};
}

ListKind kind(const QString &name)
{
    if (name == QLatin1String("P"))
        return {[] { return new WalletFlowPListVC; }, "tuWalletFlowPListForMe.tuhtml", "walletFlowPList", "您的P钱包明细还空着"};
    if (name == QLatin1String("G"))
        return {[] { return new WalletFlowGListVC; }, "tuWalletFlowGListForMe.tuhtml", "walletFlowGList", "您的G钱包明细还空着"};
    if (name == QLatin1String("M"))
        return {[] { return new WalletFlowMListVC; }, "tuWalletFlowMListForMe.tuhtml", "walletFlowMList", "您的M钱包明细还空着"};
    if (name == QLatin1String("share"))
        return {[] { return new ShareDetailListVC; }, "tuOrderDivisionPayoutRecord.tuhtml", "orderDivisionList", "您的分享明细还空着"};
    if (name == QLatin1String("harvest"))
        return {[] { return new HarvestDetailListVC; }, "tuOrderDivisionHarvestRecord.tuhtml", "orderDivisionList", "您的收获明细还空着"};
    // Any name other than the five checked above yields the takeover screen.
    return {[] { return new TakeoverDetailListVC; }, "tuOrderDivisionTakingOverRecord.tuhtml", "orderDivisionList", "您的接管明细还空着"};
}

QByteArray listPage(const ListKind &k, int pageNumber, int totalPage, int count)
{
    // The three record screens share the list key orderDivisionList, and that key alone chooses
    // recordItem over bookingItem.
    const bool records = k.listKey == QLatin1String("orderDivisionList");
    return page(k.listKey, pageNumber, totalPage, count, records ? recordItem : bookingItem);
}

void addKinds()
{
    QTest::addColumn<QString>("kindName");
    // Adds one row per kind, named after it, for the cases that run on all six screens.
    for (const char *name : {"P", "G", "M", "share", "harvest", "takeover"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

QStringList pagesAsked(FakeService *service, const QString &endpoint)
{
    QStringList pages;
    for (const RecordedRequest &request : service->requestsTo(endpoint))
        pages << request.field(QStringLiteral("p1")) + QLatin1Char('/') + request.field(QStringLiteral("p2"));
    return pages;
}

WalletFlowPList pBooking(const QString &type, const QString &count = QStringLiteral("+1.00"))
{
    // A P booking with a fixed datetime; the count defaults to +1.00.
    WalletFlowPList item;
    item.theType = type;
    item.theCount = count;
    item.datetime = QStringLiteral("1797213600000");
    return item;
}

ScriptedReply imageReply(int delayMs)
{
    // A 4×4 PNG served as image/png and held back delayMs, so a cell can be reused before the
    // image arrives.
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    ScriptedReply r;
    QBuffer buffer(&r.body);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    r.contentType = "image/png";
    r.delayMs = delayMs;
    return r;
}

qint64 msecs(const QString &isoWithZone)
{
    // Epoch milliseconds of an ISO text that carries its own zone, so the result does not depend
    // on the machine's time zone.
    return QDateTime::fromString(isoWithZone, Qt::ISODateWithMs).toMSecsSinceEpoch();
}

} // namespace

class LedgerListTest : public QObject
{
    Q_OBJECT
private:
    // Created fresh for each test function by init and torn down by cleanup.
    std::unique_ptr<World> m_world;
    // Each case sets this before calling enqueue, because enqueue reads its endpoint.
    ListKind m_kind;

    LastReplyPagedListVC *open()
    {
        // Reads kindName again, so open works only inside the data-driven cases.
        QFETCH(QString, kindName);
        m_kind = kind(kindName);
        LastReplyPagedListVC *screen = m_kind.make();
        // Pushing is enough to send the request for page 1, so replies must be queued before open
        // is called.
        m_world->push(screen);
        return screen;
    }
    void enqueue(const QByteArray &body, int delayMs = 0)
    {
        m_world->service->enqueueReply(m_kind.endpoint, reply(body, delayMs));
    }
    // Waits up to 5000 ms until the endpoint has received at least count requests.
    bool waitForRequests(int count) { return QTest::qWaitFor([&] { return m_world->service->requestCount(m_kind.endpoint) >= count; }, 5000); }

private Q_SLOTS:
    void initTestCase() { Screen::mainScreen()->show(); }
    void init() { m_world = std::make_unique<World>(); }
    void cleanup() { m_world.reset(); }

    void pagesAppendUntilTheLastThenSayNoMore_data() { addKinds(); }
    void pagesAppendUntilTheLastThenSayNoMore()
    {
        QFETCH(QString, kindName);
        m_kind = kind(kindName);
        // Page 1 of 2 with 15 rows, then page 2 with 4 rows: 15 + 4 gives the 19 rows checked
        // below.
        enqueue(listPage(m_kind, 1, 2, 15));
        enqueue(listPage(m_kind, 2, 2, 4));
        LastReplyPagedListVC *screen = open();
        TableView *table = screen->listTableView();
        // Nothing is triggered before this wait, so opening the screen sent page 1 by itself.
        QVERIFY(waitForRequests(1));
        QVERIFY(waitForIdle(table));
        QCOMPARE(table->numberOfRows(), qint64(15));
        QVERIFY(shownHudTexts().isEmpty()); // no progress HUD: the header is the indicator

        table->loadMoreFooter()->beginRefreshing();
        QVERIFY(waitForRequests(2));
        QVERIFY(waitForIdle(table));
        QCOMPARE(table->numberOfRows(), qint64(19));
        // The footer's request asked for page 2, the page after the last reply's page 1.
        QCOMPARE(pagesAsked(m_world->service.get(), m_kind.endpoint), (QStringList{"1/15", "2/15"}));

        // At the last page a pull-up sends nothing, says so and stops the footer.
        table->loadMoreFooter()->beginRefreshing();
        // The screen knows page 2 was the last because the last reply's totalPage was 2.
        QTRY_VERIFY(shownHudTexts().contains(QStringLiteral("没有更多数据")));
        QVERIFY(!table->loadMoreFooter()->isRefreshing());
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(m_world->service->requestCount(m_kind.endpoint), 2);

        // A pull-down leaves page 1 alone on the screen; appearing again loads nothing.
        enqueue(listPage(m_kind, 1, 2, 3));
        table->refreshHeader()->beginRefreshing();
        QVERIFY(waitForRequests(3));
        QVERIFY(waitForIdle(table));
        // The 3 rows of the fresh page 1 replace all 19.
        QCOMPARE(table->numberOfRows(), qint64(3));
        NavigationController *stack = screen->navigationController();
        // Pushing and popping a plain screen is what makes the list appear again.
        stack->pushViewController(new ViewController, false);
        stack->popViewControllerAnimated(false);
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(m_world->service->requestCount(m_kind.endpoint), 3);
    }

    void anEmptyFirstPageShowsThePlaceholderAndStillPulls_data() { addKinds(); }
    void anEmptyFirstPageShowsThePlaceholderAndStillPulls()
    {
        QFETCH(QString, kindName);
        m_kind = kind(kindName);
        // totalPage 0 with no items shows the placeholder with the kind's title, the logo image
        // and a 15 px title font.
        enqueue(listPage(m_kind, 1, 0, 0));
        enqueue(listPage(m_kind, 1, 1, 2));
        LastReplyPagedListVC *screen = open();
        TableView *table = screen->listTableView();
        QVERIFY(waitForRequests(1));
        QVERIFY(waitForIdle(table));
        QVERIFY(table->isEmptyPlaceholderShown());
        QCOMPARE(table->emptyPlaceholder()->title(), m_kind.emptyText);
        QCOMPARE(table->emptyPlaceholder()->image(), Images::named(QStringLiteral("profile_evaluate_logo")));
        QCOMPARE(table->emptyPlaceholder()->titleLabel()->font().pixelSize(), 15);

        // Dragged down by the member, the empty list reloads.
        QWidget *viewport = table->viewport();
        // A real drag on the viewport from y 100 to 400, in 10 px steps with 5 ms between moves,
        // pulls the header down even over the placeholder.
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(100, 100));
        for (int y = 110; y <= 400; y += 10)
            QTest::mouseMove(viewport, QPoint(100, y), 5);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(100, 400));
        QVERIFY(waitForRequests(2));
        QVERIFY(waitForIdle(table));
        QCOMPARE(table->numberOfRows(), qint64(2));
        QVERIFY(!table->isEmptyPlaceholderShown());
    }

    void pullingUpBeforeAnyReplySendsNothing_data() { addKinds(); }
    void pullingUpBeforeAnyReplySendsNothing()
    {
        QFETCH(QString, kindName);
        m_kind = kind(kindName);
        // Page 1 is held back 400 ms, so the footer fires before any reply has arrived and before
        // totalPage is known.
        enqueue(listPage(m_kind, 1, 3, 15), 400);
        LastReplyPagedListVC *screen = open();
        QVERIFY(waitForRequests(1));
        // Calls the footer handler directly. It answers at once with the HUD text and sends no
        // second request.
        screen->theFooterBeginToRefresh();
        QCOMPARE(shownHudTexts(), QStringList{QStringLiteral("没有更多数据")});
        QCOMPARE(m_world->service->requestCount(m_kind.endpoint), 1);
        // Waits for the held-back page 1 so the case ends with the screen idle.
        QVERIFY(waitForIdle(screen->listTableView()));
    }

    void aFailedPageTwoIsAskedAgain_data() { addKinds(); }
    void aFailedPageTwoIsAskedAgain()
    {
        QFETCH(QString, kindName);
        m_kind = kind(kindName);
        enqueue(listPage(m_kind, 1, 3, 15));
        // A fail reply; the HUD shows its info text.
        enqueue(R"({"result":"fail","info":"服务繁忙"})");
        enqueue(listPage(m_kind, 2, 3, 15));
        LastReplyPagedListVC *screen = open();
        TableView *table = screen->listTableView();
        QVERIFY(waitForRequests(1));
        QVERIFY(waitForIdle(table));
        table->loadMoreFooter()->beginRefreshing();
        QVERIFY(waitForRequests(2));
        QVERIFY(waitForIdle(table));
        QTRY_VERIFY(shownHudTexts().contains(QStringLiteral("服务繁忙")));
        // The failed page adds nothing and leaves the next page to ask for unchanged.
        QCOMPARE(table->numberOfRows(), qint64(15));

        table->loadMoreFooter()->beginRefreshing();
        QVERIFY(waitForRequests(3));
        QVERIFY(waitForIdle(table));
        // The retry asks for page 2 again, not page 3, and appends: 15 + 15 = 30.
        QCOMPARE(pagesAsked(m_world->service.get(), m_kind.endpoint).last(), QStringLiteral("2/15"));
        QCOMPARE(table->numberOfRows(), qint64(30));
    }

    // Each row is a second reply, answering a pull-up for page 2 after 15 rows of page 1, together
    // with the rows it should leave behind.
    void theReplysPageNumberDecidesReplaceOrAppend_data()
    {
        QTest::addColumn<QString>("kindName");
        QTest::addColumn<QByteArray>("secondReply");
        QTest::addColumn<int>("rows");
        const ListKind p = kind(QStringLiteral("P"));
        // A reply for page 1 or page 0 replaces the rows whatever page was asked for, and so does
        // a reply with no paging keys.
        QTest::newRow("page 2 asked, page 1 came: replaces") << "P" << listPage(p, 1, 3, 4) << 4;
        QTest::newRow("page 2 asked, page 0 came: replaces") << "P" << listPage(p, 0, 3, 4) << 4;
        QTest::newRow("no paging keys: replaces")
            << "P" << QByteArray(R"({"result":"success","walletFlowPList":[{"theType":"SystemAdd"}]})") << 1;
        // A page 2 reply with no list keeps the 15 rows. A records reply for page 1 with no list
        // empties the table and shows the placeholder.
        QTest::newRow("page 2 without a list: rows stay")
            << "P" << QByteArray(R"({"result":"success","pageNumber":2,"totalPage":3})") << 15;
        const ListKind share = kind(QStringLiteral("share"));
        QTest::newRow("records: page 1 replaces") << "share" << listPage(share, 1, 3, 2) << 2;
        QTest::newRow("records: page 1 without a list empties")
            << "share" << QByteArray(R"({"result":"success","pageNumber":1,"totalPage":1})") << 0;
    }
    void theReplysPageNumberDecidesReplaceOrAppend()
    {
        QFETCH(QString, kindName);
        QFETCH(QByteArray, secondReply);
        QFETCH(int, rows);
        m_kind = kind(kindName);
        enqueue(listPage(m_kind, 1, 3, 15));
        enqueue(secondReply);
        LastReplyPagedListVC *screen = open();
        TableView *table = screen->listTableView();
        QVERIFY(waitForRequests(1));
        QVERIFY(waitForIdle(table));
        table->loadMoreFooter()->beginRefreshing();
        QVERIFY(waitForRequests(2));
        QVERIFY(waitForIdle(table));
        QCOMPARE(table->numberOfRows(), qint64(rows));
        // Only the emptied table shows the placeholder.
        QCOMPARE(table->isEmptyPlaceholderShown(), rows == 0);
    }

    void aListThatIsNoListKeepsRowsAndPaging_data() { addKinds(); }
    void aListThatIsNoListKeepsRowsAndPaging()
    {
        QFETCH(QString, kindName);
        m_kind = kind(kindName);
        enqueue(listPage(m_kind, 1, 2, 15));
        // A success reply whose list is a string. The screen shows the data-error HUD text and
        // keeps its 15 rows.
        QJsonObject bad{{QStringLiteral("result"), QStringLiteral("success")},
                        {QStringLiteral("pageNumber"), 1},
                        {QStringLiteral("totalPage"), 1},
                        {m_kind.listKey, QStringLiteral("nothing")}};
        enqueue(json(bad));
        enqueue(listPage(m_kind, 2, 2, 5));
        LastReplyPagedListVC *screen = open();
        TableView *table = screen->listTableView();
        QVERIFY(waitForRequests(1));
        QVERIFY(waitForIdle(table));
        table->refreshHeader()->beginRefreshing();
        QVERIFY(waitForRequests(2));
        QVERIFY(waitForIdle(table));
        QTRY_VERIFY(shownHudTexts().contains(QStringLiteral("数据错误")));
        QCOMPARE(table->numberOfRows(), qint64(15));
        // The paging of the last good reply still holds: page 2 is there to ask for.
        table->loadMoreFooter()->beginRefreshing();
        QVERIFY(waitForRequests(3));
        QVERIFY(waitForIdle(table));
        QCOMPARE(pagesAsked(m_world->service.get(), m_kind.endpoint).last(), QStringLiteral("2/15"));
        QCOMPARE(table->numberOfRows(), qint64(20));
    }

    void aLatePageTwoIsDroppedAfterAPullDown_data() { addKinds(); }
    void aLatePageTwoIsDroppedAfterAPullDown()
    {
        QFETCH(QString, kindName);
        m_kind = kind(kindName);
        enqueue(listPage(m_kind, 1, 2, 15));
        // The replies answer the three requests in turn. Page 2 is held back 500 ms, so the
        // pull-down goes out while it is still pending.
        enqueue(listPage(m_kind, 2, 2, 15), 500);
        enqueue(listPage(m_kind, 1, 2, 4));
        LastReplyPagedListVC *screen = open();
        TableView *table = screen->listTableView();
        QVERIFY(waitForRequests(1));
        QVERIFY(waitForIdle(table));
        table->loadMoreFooter()->beginRefreshing();
        QVERIFY(waitForRequests(2));
        table->refreshHeader()->beginRefreshing();
        QVERIFY(waitForRequests(3));
        // The late page 2 must not be appended to the 4 fresh rows.
        QTRY_COMPARE(table->numberOfRows(), qint64(4));
        // Both indicators ended with the fresh page.
        QVERIFY(waitForIdle(table));
        QVERIFY(FakeService::waitForTransfersToEnd());
        // Still 4 rows once every transfer has ended, so the late page arrived and was dropped.
        QCOMPARE(table->numberOfRows(), qint64(4));
        // The fresh page's paging holds: the next pull-up asks for page 2 again.
        enqueue(listPage(m_kind, 2, 2, 1));
        table->loadMoreFooter()->beginRefreshing();
        QVERIFY(waitForRequests(4));
        QVERIFY(waitForIdle(table));
        QCOMPARE(table->numberOfRows(), qint64(5));
    }

    // A pull-up while a pull-down is on its way is dropped: its page would follow the old rows.
    void aPullUpDuringAPullDownIsDropped_data() { addKinds(); }
    void aPullUpDuringAPullDownIsDropped()
    {
        QFETCH(QString, kindName);
        m_kind = kind(kindName);
        enqueue(listPage(m_kind, 1, 3, 15));
        enqueue(listPage(m_kind, 2, 3, 15));
        // The fresh page 1 is held back 200 ms, which leaves time to pull up while it is pending.
        enqueue(listPage(m_kind, 1, 3, 4), 200);
        enqueue(listPage(m_kind, 2, 3, 2));
        LastReplyPagedListVC *screen = open();
        TableView *table = screen->listTableView();
        QVERIFY(waitForRequests(1));
        QVERIFY(waitForIdle(table));
        table->loadMoreFooter()->beginRefreshing();
        QVERIFY(waitForRequests(2));
        QVERIFY(waitForIdle(table));
        // Two full pages before the pull-down: 15 + 15 = 30.
        QCOMPARE(table->numberOfRows(), qint64(30));

        table->refreshHeader()->beginRefreshing();
        QVERIFY(waitForRequests(3));
        table->loadMoreFooter()->beginRefreshing();
        // The pull-up is refused at once: the footer stops, no request goes out, and the header
        // keeps refreshing.
        QVERIFY(!table->loadMoreFooter()->isRefreshing());
        QVERIFY(table->refreshHeader()->isRefreshing());
        QTRY_COMPARE(table->numberOfRows(), qint64(4));
        QVERIFY(waitForIdle(table));
        // Only three pages went out: 1, 2, and the pull-down's 1.
        QCOMPARE(pagesAsked(m_world->service.get(), m_kind.endpoint), (QStringList{"1/15", "2/15", "1/15"}));

        // The fresh rows page on from their own page 1.
        table->loadMoreFooter()->beginRefreshing();
        QVERIFY(waitForRequests(4));
        QVERIFY(waitForIdle(table));
        QCOMPARE(pagesAsked(m_world->service.get(), m_kind.endpoint).last(), QStringLiteral("2/15"));
        // The queued page 2 with 2 items follows the 4 fresh rows: 4 + 2 = 6.
        QCOMPARE(table->numberOfRows(), qint64(6));
    }

    // Checks the P screen's own table accessor and its 66 px rows. A click neither pushes a screen
    // nor leaves a row selected, while the data source and the model still reflect the reply.
    void aTapSelectsNothing()
    {
        m_kind = kind(QStringLiteral("P"));
        enqueue(listPage(m_kind, 1, 1, 3));
        auto *screen = new WalletFlowPListVC;
        NavigationController *stack = m_world->push(screen);
        TableView *table = screen->pWalletListTableView();
        QVERIFY(waitForRequests(1));
        QVERIFY(waitForIdle(table));
        QCOMPARE(table->objectName(), QStringLiteral("pWalletListTableView"));
        QCOMPARE(table->rectForRowAtIndexPath(IndexPath::indexPathForRow(1, 0)).height(), 66.0);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(100, 80));
        QCOMPARE(stack->topViewController(), screen);
        QVERIFY(!table->indexPathForSelectedRow());
        QCOMPARE(screen->dataSource().size(), 3);
        QCOMPARE(screen->pListForMeModel()->totalPage, 1);
    }

    // Every code of the three ledgers: the placeholder icon and the amount colour.
    void typeCodes_data()
    {
        QTest::addColumn<QString>("ledger");
        QTest::addColumn<QString>("theType");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("green");
        const struct
        {
            const char *ledger, *type, *icon;
            bool green;
        } rows[] = {
            {"P", "P_BonusOfLeadShip", "finance_detail_manage.png", true},
            {"P", "P_BonusOfRecommend", "finance_detail_recommend.png", true},
            {"P", "P_Harvest", "finance_detail_getin.png", false},
            {"P", "SystemAdd", "finance_detail_system.png", true},
            {"P", "SystemDeduct", "finance_detail_system.png", false},
            {"P", "Drawback", "finance_detail_getin.png", true},
            {"P", "Penalty", "finance_detail_takeover.png", false},
            {"G", "G_Interest", "finance_detail_interest.png", true},
            {"G", "G_Payout", "finance_detail_pay.png", true},
            {"G", "G_Harvest", "finance_detail_getin.png", false},
            {"G", "SystemAdd", "finance_detail_system.png", true},
            {"G", "SystemDeduct", "finance_detail_system.png", false},
            {"G", "Drawback", "finance_detail_getin.png", true},
            {"M", "M_BonusOfLeadShip", "finance_detail_manage.png", true},
            {"M", "M_BonusOfRecommend", "finance_detail_recommend.png", true},
            {"M", "SystemAdd", "finance_detail_system.png", true},
            {"M", "SystemDeduct", "finance_detail_system.png", false},
            // Codes of another ledger are unknown here: the fresh-cell look.
            {"G", "Penalty", "finance_record_getin.png", true},
            {"M", "Drawback", "finance_detail_system.png", true},
            {"M", "P_Harvest", "finance_detail_system.png", true},
        };
        for (const auto &row : rows) {
            QTest::addRow("%s %s", row.ledger, row.type)
                << QString::fromLatin1(row.ledger) << QString::fromLatin1(row.type) << QString::fromLatin1(row.icon)
                << row.green;
        }
    }
    void typeCodes()
    {
        QFETCH(QString, ledger);
        QFETCH(QString, theType);
        QFETCH(QString, icon);
        QFETCH(bool, green);
        // The amount text never decides the colour.
        const QString count = green ? QStringLiteral("-3.00") : QStringLiteral("+3.00");
        // The cell is owned through its WalletFlowListCell base, which offers typeImageView and
        // monyLabel for all three ledgers.
        std::unique_ptr<WalletFlowListCell> cell;
        if (ledger == QLatin1String("P")) {
            auto *c = new WalletFlowPListCell(TableViewCell::CellStyle::Default, QStringLiteral("cell"));
            c->showContentValueWithModel(pBooking(theType, count));
            cell.reset(c);
        } else if (ledger == QLatin1String("G")) {
            auto *c = new WalletFlowGListCell(TableViewCell::CellStyle::Default, QStringLiteral("cell"));
            WalletFlowGList item;
            item.theType = theType;
            item.theCount = count;
            c->showContentValueWithModel(item);
            cell.reset(c);
        } else {
            auto *c = new WalletFlowMListCell(TableViewCell::CellStyle::Default, QStringLiteral("cell"));
            WalletFlowMList item;
            item.theType = theType;
            item.theCount = count;
            c->showContentValueWithModel(item);
            cell.reset(c);
        }
        // Both images are converted to ARGB32 before they are compared.
        QCOMPARE(shownImage(cell->typeImageView()), Images::named(icon).convertToFormat(QImage::Format_ARGB32));
        // Green is 78, 198, 120; the other colour is 255, 77, 33.
        QCOMPARE(LedgerStyle::textColor(cell->monyLabel()), green ? QColor(78, 198, 120) : QColor(255, 77, 33));
        // The amount text is shown exactly as given.
        QCOMPARE(cell->monyLabel()->text(), count);
    }

    void aReusedCellKeepsNothingOfItsLastRow()
    {
        const QString path = QStringLiteral("img/slow.png");
        // Images at this path arrive 300 ms late.
        m_world->service->setReply(path, imageReply(300));
        WalletFlowPListCell cell(TableViewCell::CellStyle::Default, QStringLiteral("cell"));
        cell.resize(375, 66);
        WalletFlowPList harvest = pBooking(QStringLiteral("P_Harvest"), QStringLiteral("-100.00"));
        harvest.imagePath = path;
        harvest.theDescription = QStringLiteral("收获");
        // A harvest row with an image to fetch, shown in the non-green colour.
        cell.showContentValueWithModel(harvest);
        QCOMPARE(LedgerStyle::textColor(cell.monyLabel()), QColor(255, 77, 33));

        // Reused for an unknown code before the first row's image has come.
        WalletFlowPList unknown = pBooking(QStringLiteral("P_Something_New"), QStringLiteral("7"));
        unknown.theDescription = QString();
        // The empty description must clear the record label that the harvest row filled.
        cell.showContentValueWithModel(unknown);
        const QImage fresh = Images::named(QStringLiteral("finance_record_getin.png")).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(shownImage(cell.typeImageView()), fresh);
        QCOMPARE(LedgerStyle::textColor(cell.monyLabel()), QColor(78, 198, 120));
        QCOMPARE(cell.recordLabel()->text(), QString());
        QCOMPARE(cell.monyLabel()->text(), QStringLiteral("7"));
        QVERIFY(FakeService::waitForTransfersToEnd()); // the first row's image, had it gone on
        QVERIFY(m_world->service->waitForDelayedReplies());
        // Even after every transfer and delayed reply has ended, the icon is still the fresh one.
        QCOMPARE(shownImage(cell.typeImageView()), fresh);
    }

    void rowLayout()
    {
        WalletFlowPListCell cell(TableViewCell::CellStyle::Default, QStringLiteral("cell"));
        // The 375 × 66 size fixes all the numbers below.
        cell.resize(375, 66);
        cell.show();
        cell.showContentValueWithModel(pBooking(QStringLiteral("SystemAdd"), QStringLiteral("+12.50")));
        // The icon is 40 px square at (11, 13). The amount label starts 10 px after it, at x 61,
        // is 15 px tall, and is centred at y 23.
        QCOMPARE(cell.typeImageView()->geometry(), QRect(11, 13, 40, 40));
        QCOMPARE(cell.monyLabel()->x(), 61);
        QCOMPARE(cell.monyLabel()->height(), 15);
        QCOMPARE(cell.monyLabel()->geometry().center().y(), 23);
        // QRect::right() is one less than x + width, so the date label ends 8 px from the right
        // edge, and its bottom lines up with the amount's bottom.
        QCOMPARE(cell.dateTimeLabel()->geometry().right() + 1, 375 - 8);
        QCOMPARE(cell.dateTimeLabel()->geometry().bottom(), cell.monyLabel()->geometry().bottom());
        // The record label runs from x 61 to 5 px short of the right edge, so it is 375 − 5 − 61 =
        // 309 px wide.
        QCOMPARE(cell.recordLabel()->geometry(), QRect(61, 36, 375 - 5 - 61, 15));
        QCOMPARE(cell.monyLabel()->font().pixelSize(), 16);
        QCOMPARE(cell.dateTimeLabel()->font().pixelSize(), 12);
        QCOMPARE(cell.recordLabel()->font().pixelSize(), 13);
        QCOMPARE(LedgerStyle::textColor(cell.dateTimeLabel()), QColor(140, 140, 140));
    }

    // Each row is a stored datetime, as epoch milliseconds in text, and the label it should give
    // under the test clock.
    void relativeTimes_data()
    {
        QTest::addColumn<QString>("datetime");
        QTest::addColumn<QString>("text");
        // The test clock: 2026-12-14 10:00 in Asia/Shanghai.
        const qint64 midnight = msecs(QStringLiteral("2026-12-14T00:00:00.000+08:00"));
        // 500 ms before midnight gives the yesterday prefix with 23:59, because seconds are
        // dropped, not rounded.
        QTest::newRow("half a second before midnight") << QString::number(midnight - 500) << QStringLiteral("昨天 23:59");
        QTest::newRow("today's midnight") << QString::number(midnight) << QStringLiteral("00:00");
        // 9 h 0 min 59.999 s after midnight still shows 09:00, again because seconds are dropped.
        QTest::newRow("later today") << QString::number(midnight + 9 * 3600000 + 59999) << QStringLiteral("09:00");
        // A time two days ahead is shown like a time of today, as hours and minutes only.
        QTest::newRow("in the future") << QString::number(midnight + 86400000 * 2LL) << QStringLiteral("00:00");
        QTest::newRow("yesterday's midnight") << QString::number(midnight - 86400000) << QStringLiteral("昨天 00:00");
        // One second before yesterday's midnight is outside the yesterday range, so it shows the
        // full date and time.
        QTest::newRow("the day before yesterday")
            << QString::number(midnight - 86400000 - 1000) << QStringLiteral("2026-12-12 23:59");
        // An empty or non-numeric datetime is read as 0 and shown as the epoch in the +08:00 zone.
        QTest::newRow("empty") << QString() << QStringLiteral("1970-01-01 08:00");
        QTest::newRow("not a number") << QStringLiteral("abc") << QStringLiteral("1970-01-01 08:00");
    }
    void relativeTimes()
    {
        QFETCH(QString, datetime);
        QFETCH(QString, text);
        WalletFlowPListCell cell(TableViewCell::CellStyle::Default, QStringLiteral("cell"));
        WalletFlowPList item = pBooking(QStringLiteral("SystemAdd"));
        item.datetime = datetime;
        cell.showContentValueWithModel(item);
        QCOMPARE(cell.dateTimeLabel()->text(), text);
    }
};

REGISTER_TEST(LedgerListTest);
#include "LedgerListTest.moc"
