/*
 * Tests the paged message list screen against scripted replies from the fake service. Each test
 * queues replies for the notice endpoint in the order the screen will ask for them. It then pushes
 * the list onto a fresh navigation stack and drives the pull-down header and pull-up footer.
 * Before checking the data source, page number, rows and HUD texts, it waits on the recorded
 * request count and on both refresh controls going idle. Other tests call the request object and
 * the cell's date formatting directly, or measure and grab rendered cells.
 */
#include "ArchiveFixture.h"
#include "TestRegistry.h"

#include "archive/LayerView.h"
#include "archive/MyMessageCell.h"
#include "archive/MyMessageListVC.h"
#include "archive/NoticeInfoSendResultListForMeAPI.h"
#include "platform/EmptyPlaceholder.h"
#include "platform/Label.h"

#include <QJsonArray>
#include <QLabel>

#include <cmath>

using namespace ArchiveFixture;

namespace {
// Every queued reply and recorded request below is keyed by this endpoint name.
const QString kEndpoint = QStringLiteral("tuNoticeInfoSendResultListForMe.tuhtml");

// A page of `count` notices titled "p<page>-<i>".
QByteArray page(int pageNumber, int totalPage, int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        // tableId is pageNumber * 100 + i, so page 2's third notice gets id 202 and title p2-2.
        // All notices share one send time.
        list.append(QJsonObject{{QStringLiteral("tableId"), QString::number(pageNumber * 100 + i)},
                                {QStringLiteral("title"), QStringLiteral("p%1-%2").arg(pageNumber).arg(i)},
                                {QStringLiteral("content"), QStringLiteral("内容")},
                                {QStringLiteral("sendDatetime"), QStringLiteral("1797211812345")}});
    }
    // The reply reports 15 per page whatever count is, so a short page such as page(2, 2, 3) still
    // claims size 15 while carrying three notices.
    return json({{QStringLiteral("result"), QStringLiteral("success")},
                 {QStringLiteral("info"), QStringLiteral("")},
                 {QStringLiteral("pageNumber"), pageNumber},
                 {QStringLiteral("countPerPage"), 15},
                 {QStringLiteral("totalPage"), totalPage},
                 {QStringLiteral("noticeInfoSendResultList"), list}});
}

ScriptedReply reply(const QByteArray &body, int delayMs = 0)
{
    // delayMs lets a test hold a reply back, which creates the overlaps that the late-page and
    // early pull-up tests need.
    ScriptedReply r;
    r.body = body;
    r.delayMs = delayMs;
    return r;
}

QStringList titles(const MyMessageListVC *screen)
{
    // Titles come out in data-source order, so the last one shows which page was appended last.
    QStringList out;
    for (const NoticeInfoSendResultList &item : screen->dataSource())
        out << item.title;
    return out;
}
} // namespace

class MyMessageTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<World> m_world;

    MyMessageListVC *openMessages()
    {
        // The list is pushed without animation onto a plain root controller, so it sits on top of
        // a two-deep stack that later checks compare against.
        auto *screen = new MyMessageListVC;
        m_world->showInStack(new ViewController)->pushViewController(screen, false);
        return screen;
    }
    bool waitForIdle(MyMessageListVC *screen)
    {
        // Idle means neither the header nor the footer is refreshing. The wait gives up after 5000
        // ms and returns false, which callers turn into a failure through QVERIFY.
        TableView *table = screen->messageListTableView();
        return QTest::qWaitFor([&] {
            return !table->refreshHeader()->isRefreshing() && !table->loadMoreFooter()->isRefreshing();
        }, 5000);
    }

private Q_SLOTS:
    void initTestCase() { Screen::mainScreen()->show(); }
    // A fresh world per test, destroyed in cleanup, keeps queued replies and recorded requests
    // from leaking into the next test.
    void init() { m_world = std::make_unique<World>(); }
    void cleanup() { m_world.reset(); }

    void requestSendsPageAndSizeAsNumbers()
    {
        // The parameters hold exactly these three keys in this order: page 3 goes out as p5 and
        // size 15 as p6, both written as decimal text.
        NoticeInfoSendResultListForMeAPI api(7, 3, 15);
        const KXParameters parameters = api.requestParameters();
        QCOMPARE(parameters.keys(), (QStringList{QStringLiteral("interfaceVersion"), QStringLiteral("p5"),
                                                 QStringLiteral("p6")}));
        QCOMPARE(parameters.string(QStringLiteral("interfaceVersion")), QStringLiteral("20160314"));
        QCOMPARE(parameters.string(QStringLiteral("p5")), QStringLiteral("3"));
        QCOMPARE(parameters.string(QStringLiteral("p6")), QStringLiteral("15"));
    }

    void pagesAppendUntilTheLast()
    {
        // Replies are used in queue order. The first request gets page 1 of 2 with 15 notices, the
        // second gets page 2 with 3.
        m_world->service->enqueueReply(kEndpoint, reply(page(1, 2, 15)));
        m_world->service->enqueueReply(kEndpoint, reply(page(2, 2, 3)));
        MyMessageListVC *screen = openMessages();
        QVERIFY(m_world->service->waitForRequests(1));
        QVERIFY(waitForIdle(screen));
        QCOMPARE(screen->dataSource().size(), 15);
        QCOMPARE(m_world->service->requestsTo(kEndpoint).value(0).field(QStringLiteral("p5")), QStringLiteral("1"));

        screen->messageListTableView()->loadMoreFooter()->beginRefreshing();
        QVERIFY(m_world->service->waitForRequests(2));
        QVERIFY(waitForIdle(screen));
        QCOMPARE(m_world->service->requestsTo(kEndpoint).value(1).field(QStringLiteral("p5")), QStringLiteral("2"));
        QCOMPARE(m_world->service->requestsTo(kEndpoint).value(1).field(QStringLiteral("p6")), QStringLiteral("15"));
        // 15 + 3 = 18: page 2 is appended after page 1 instead of replacing it, as the last title
        // p2-2 confirms.
        QCOMPARE(screen->dataSource().size(), 18);
        QCOMPARE(titles(screen).last(), QStringLiteral("p2-2"));

        // At the last page a pull-up sends nothing and says so.
        screen->messageListTableView()->loadMoreFooter()->beginRefreshing();
        QTRY_VERIFY(shownHudTexts().contains(QStringLiteral("没有更多数据")));
        QVERIFY(!screen->messageListTableView()->loadMoreFooter()->isRefreshing());
        // Waiting for every transfer to end makes the count below final, so a late third request
        // would still be caught.
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(m_world->service->requestCount(kEndpoint), 2);
    }

    void aFailedPageTwoKeepsPageOneAndIsAskedAgain()
    {
        m_world->service->enqueueReply(kEndpoint, reply(page(1, 3, 15)));
        // The failing page-2 reply carries an info text, which the screen shows as a HUD.
        m_world->service->enqueueReply(kEndpoint, reply(R"({"result":"fail","info":"服务繁忙"})"));
        m_world->service->enqueueReply(kEndpoint, reply(page(2, 3, 15)));
        MyMessageListVC *screen = openMessages();
        QVERIFY(m_world->service->waitForRequests(1));
        QVERIFY(waitForIdle(screen));
        screen->messageListTableView()->loadMoreFooter()->beginRefreshing();
        QVERIFY(m_world->service->waitForRequests(2));
        QTRY_VERIFY(shownHudTexts().contains(QStringLiteral("服务繁忙")));
        QVERIFY(waitForIdle(screen));
        QCOMPARE(screen->dataSource().size(), 15);
        // After the failure the model stays on page 1 with its 15 rows, so the next pull-up asks
        // for page 2 again, not page 3.
        QCOMPARE(screen->noticeListModel()->pageNumber, 1);

        screen->messageListTableView()->loadMoreFooter()->beginRefreshing();
        QVERIFY(m_world->service->waitForRequests(3));
        QVERIFY(waitForIdle(screen));
        QCOMPARE(m_world->service->requestsTo(kEndpoint).value(2).field(QStringLiteral("p5")), QStringLiteral("2"));
        // The retried page 2 is appended: 15 + 15 = 30.
        QCOMPARE(screen->dataSource().size(), 30);
    }

    void anEmptyFirstPageShowsThePlaceholder()
    {
        m_world->service->enqueueReply(kEndpoint, reply(page(1, 1, 3)));
        // The pull-down gets an empty page with totalPage 0, which replaces the three rows.
        m_world->service->enqueueReply(kEndpoint, reply(page(1, 0, 0)));
        MyMessageListVC *screen = openMessages();
        QVERIFY(m_world->service->waitForRequests(1));
        QVERIFY(waitForIdle(screen));
        TableView *table = screen->messageListTableView();
        QCOMPARE(table->numberOfRows(), qint64(3));
        QVERIFY(!table->isEmptyPlaceholderShown());

        table->refreshHeader()->beginRefreshing();
        QVERIFY(m_world->service->waitForRequests(2));
        QVERIFY(waitForIdle(screen));
        QCOMPARE(table->numberOfRows(), qint64(0));
        // Zero rows bring up the placeholder, with its title and a non-null image.
        QVERIFY(table->isEmptyPlaceholderShown());
        QCOMPARE(table->emptyPlaceholder()->title(), QStringLiteral("您的消息还空着"));
        QVERIFY(!table->emptyPlaceholder()->image().isNull());
    }

    void aLatePageTwoIsDroppedAfterAPullDown()
    {
        m_world->service->enqueueReply(kEndpoint, reply(page(1, 2, 15)));
        // Page 2 is held back 600 ms, so the pull-down below goes out while it is pending. The
        // fresh four-notice page 1, sent without delay, arrives first.
        m_world->service->enqueueReply(kEndpoint, reply(page(2, 2, 15), 600));
        m_world->service->enqueueReply(kEndpoint, reply(page(1, 2, 4)));
        MyMessageListVC *screen = openMessages();
        QVERIFY(m_world->service->waitForRequests(1));
        QVERIFY(waitForIdle(screen));
        TableView *table = screen->messageListTableView();
        table->loadMoreFooter()->beginRefreshing();
        QVERIFY(m_world->service->waitForRequests(2));
        table->refreshHeader()->beginRefreshing();
        QVERIFY(m_world->service->waitForRequests(3));
        // Four rows means the pull-down's page 1 replaced the list and reset the paging.
        QTRY_COMPARE(screen->dataSource().size(), 4);
        // The slow page 2 arrives after the fresh page 1 and changes nothing.
        QVERIFY(FakeService::waitForTransfersToEnd());
        // The late page 2 has landed by now, yet the size stays 4 and the page number 1, so that
        // reply was discarded instead of appended.
        QCOMPARE(screen->dataSource().size(), 4);
        QCOMPARE(screen->noticeListModel()->pageNumber, 1);
        QVERIFY(waitForIdle(screen));
    }

    void badRepliesKeepTheRows_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("rows");
        // Two cases. In the first, the list field is a string, so the reply is rejected with a HUD
        // message and the two earlier rows stay. In the second, a valid one-item list without
        // pageNumber or totalPage replaces the rows with that item and shows no message.
        QTest::newRow("list is a text")
            << QByteArray(R"({"result":"success","pageNumber":1,"totalPage":1,"noticeInfoSendResultList":"x"})")
            << QStringLiteral("数据错误") << 2;
        QTest::newRow("no paging keys")
            << QByteArray(R"({"result":"success","noticeInfoSendResultList":[{"title":"only"}]})") << QString() << 1;
    }
    void badRepliesKeepTheRows()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(int, rows);
        // Page 1 with two notices loads first, so there are rows to keep or replace.
        m_world->service->enqueueReply(kEndpoint, reply(page(1, 1, 2)));
        m_world->service->enqueueReply(kEndpoint, reply(body));
        MyMessageListVC *screen = openMessages();
        QVERIFY(m_world->service->waitForRequests(1));
        QVERIFY(waitForIdle(screen));
        screen->messageListTableView()->refreshHeader()->beginRefreshing();
        QVERIFY(m_world->service->waitForRequests(2));
        QVERIFY(waitForIdle(screen));
        if (!message.isEmpty())
            QTRY_VERIFY(shownHudTexts().contains(message));
        QCOMPARE(screen->dataSource().size(), rows);
        if (message.isEmpty()) {
            // Without paging keys a pull-up asks for nothing more.
            screen->messageListTableView()->loadMoreFooter()->beginRefreshing();
            QTRY_VERIFY(shownHudTexts().contains(QStringLiteral("没有更多数据")));
            // Still two requests: the opening one and the pull-down.
            QCOMPARE(m_world->service->requestCount(kEndpoint), 2);
        }
    }

    void pullingUpBeforeAnyReplySendsNothing()
    {
        // The only reply is held back 500 ms, so the footer fires while the first page is still
        // loading and no total page count is known.
        m_world->service->enqueueReply(kEndpoint, reply(page(1, 3, 15), 500));
        MyMessageListVC *screen = openMessages();
        QVERIFY(m_world->service->waitForRequests(1));
        screen->theFooterBeginToRefresh();
        // Checked at once, without QTRY, because the footer call shows the HUD before returning.
        QVERIFY(shownHudTexts().contains(QStringLiteral("没有更多数据")));
        QCOMPARE(m_world->service->requestCount(kEndpoint), 1);
        // Waiting for idle lets the delayed first reply land before cleanup destroys the world.
        QVERIFY(waitForIdle(screen));
    }

    // A notice of a million characters without a break opportunity opens the list at the
    // cost of a few screens: the row grows to the label's line limit, the last line ending
    // in "…".
    void aMillionCharacterNoticeWithoutBreaksOpens_data()
    {
        QTest::addColumn<QString>("content");
        QTest::newRow("letters") << QString(1000000, QLatin1Char('n'));
        QTest::newRow("digits") << QString(1000000, QLatin1Char('6'));
        QTest::newRow("address") << QStringLiteral("https://example.com/") + QString(1000000, QLatin1Char('v'));
    }
    void aMillionCharacterNoticeWithoutBreaksOpens()
    {
        QFETCH(QString, content);
        const QJsonObject notice{{QStringLiteral("tableId"), QStringLiteral("1")},
                                 {QStringLiteral("title"), QStringLiteral("长")},
                                 {QStringLiteral("content"), content},
                                 {QStringLiteral("sendDatetime"), QStringLiteral("1797211812345")}};
        m_world->service->enqueueReply(
            kEndpoint, reply(json({{QStringLiteral("result"), QStringLiteral("success")},
                                   {QStringLiteral("info"), QStringLiteral("")},
                                   {QStringLiteral("pageNumber"), 1},
                                   {QStringLiteral("countPerPage"), 15},
                                   {QStringLiteral("totalPage"), 1},
                                   {QStringLiteral("noticeInfoSendResultList"), QJsonArray{notice}}})));
        MyMessageListVC *screen = openMessages();
        QVERIFY(m_world->service->waitForRequests(1));
        QVERIFY(waitForIdle(screen));
        TableView *table = screen->messageListTableView();
        QTRY_COMPARE(table->visibleCells().size(), 1);
        auto *cell = qobject_cast<MyMessageCell *>(table->visibleCells().first());
        QVERIFY(cell);
        auto *label = qobject_cast<Label *>(cell->contentLabel());
        QVERIFY(label);
        // Lines are laid out for the cell width less 10, the same width the height check assumes
        // for the body label.
        const QStringList lines = label->linesForWidth(cell->width() - 10);
        // U+2026 is the ellipsis, so the text was cut on its last shown line.
        QVERIFY(lines.last().endsWith(QChar(0x2026)));
        // Every line but the last is a plain prefix of the content, so nothing is dropped or
        // reordered before the cut.
        QVERIFY(content.startsWith(lines.mid(0, lines.size() - 1).join(QString())));
        // The shown characters come close to Label::kMaximumCharacters, so the cut falls near the
        // label's limit and not far before it.
        QVERIFY(lines.join(QString()).size() > Label::kMaximumCharacters - 100);
        // Row height is the fixed 71 plus the line count times the line height, rounded up. For
        // example, 3 lines of 17.5 give 71 + ceil(52.5) = 124.
        QCOMPARE(cell->height(), 71 + int(std::ceil(lines.size() * label->lineHeight())));
    }

    void onlyTheLastRowShowsItsBottomLine()
    {
        m_world->service->enqueueReply(kEndpoint, reply(page(1, 1, 3)));
        MyMessageListVC *screen = openMessages();
        QVERIFY(m_world->service->waitForRequests(1));
        QVERIFY(waitForIdle(screen));
        TableView *table = screen->messageListTableView();
        QTRY_COMPARE(table->visibleCells().size(), 3);
        for (int row = 0; row < 3; ++row) {
            auto *cell = qobject_cast<MyMessageCell *>(table->cellForRowAtIndexPath(IndexPath::indexPathForRow(row, 0)));
            // With three rows, rows 0 and 1 set hiddelLine and hide their bottom line, row 2 shows
            // it, and every top line stays visible.
            QCOMPARE(cell->hiddelLine(), row != 2);
            QCOMPARE(cell->bottomLineView()->isHidden(), row != 2);
            QVERIFY(!cell->topLineView()->isHidden());
            QCOMPARE(cell->titleLabel()->text(), QStringLiteral("p1-%1").arg(row));
            // All three notices share one send time, so every row shows the same minute.
            QCOMPARE(cell->dateTimeLabel()->text(), QStringLiteral("2026-12-14 09:30"));
            QCOMPARE(cell->dateTimeLabel()->palette().color(QPalette::WindowText), QColor(153, 153, 153));
            QCOMPARE(cell->contentLabel()->palette().color(QPalette::WindowText), QColor(153, 153, 153));
            // Drawn in that grey, not in the list's text colour.
            const QImage shot = cell->grab(cell->dateTimeLabel()->geometry().translated(cell->contentView()->pos()))
                                    .toImage();
            // The label's geometry is relative to the content view, so it is shifted by the
            // content view's position before grabbing. Any pixel with grey below 60 counts as dark
            // text.
            int black = 0;
            for (int y = 0; y < shot.height(); ++y) {
                for (int x = 0; x < shot.width(); ++x)
                    black += qGray(shot.pixel(x, y)) < 60 ? 1 : 0;
            }
            QCOMPARE(black, 0);
            // 11 + 17 + 4 + 17 + 11 + body + 11.
            QCOMPARE(cell->height(), 71 + cell->contentLabel()->heightForWidth(cell->width() - 10));
        }
        // A tap selects nothing and opens nothing.
        NavigationController *stack = screen->navigationController();
        // Point (100, 30) lies inside the first row, which is at least 71 high.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(100, 30));
        QCOMPARE(stack->topViewController(), screen);
        QVERIFY(!table->indexPathForSelectedRow());
    }

    void dates_data()
    {
        // Send times are epoch milliseconds as text, cut down to the minute: ...859999 still shows
        // 09:30 while ...860000 shows 09:31. Characters after leading digits are ignored, and
        // missing, empty or non-numeric input gives an empty string. Month and day are not
        // zero-padded, as the epoch row shows.
        QTest::addColumn<QString>("sendDatetime");
        QTest::addColumn<QString>("text");
        // The test clock's zone is Asia/Shanghai (+08:00).
        QTest::newRow("milliseconds are dropped") << QStringLiteral("1797211859999") << QStringLiteral("2026-12-14 09:30");
        QTest::newRow("on the minute") << QStringLiteral("1797211860000") << QStringLiteral("2026-12-14 09:31");
        QTest::newRow("epoch") << QStringLiteral("0") << QStringLiteral("1970-1-1 08:00");
        QTest::newRow("leading digits") << QStringLiteral("1797211860000abc") << QStringLiteral("2026-12-14 09:31");
        QTest::newRow("missing") << QString() << QString();
        QTest::newRow("empty") << QStringLiteral("") << QString();
        QTest::newRow("not a number") << QStringLiteral("yesterday") << QString();
    }
    void dates()
    {
        QFETCH(QString, sendDatetime);
        QFETCH(QString, text);
        // Called statically, so no screen or reply is involved.
        QCOMPARE(MyMessageCell::dateTextFromSendDatetime(sendDatetime), text);
    }
};

REGISTER_TEST(MyMessageTest);
#include "MyMessageTest.moc"
