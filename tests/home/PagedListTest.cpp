/*
 * Tests the three paged list screens built on HomePagedListController (news, honour roll and draw
 * records), along with their row cells. screenOf maps a Kind to its request path, list key and
 * factory, so data-driven tests run one script against every screen. page builds replies whose
 * rows carry every field any of the three lists reads. Tests queue replies in request order, start
 * paging by triggering the footer or header refresh directly, and read back the requested page
 * numbers from each recorded p1 field. init and cleanup give each test a fresh fixture and
 * logged-in member, and restore the default screen size.
 */
#include "HomeTestSupport.h"
#include "TestRegistry.h"

#include "home/HomeNewsController.h"
#include "home/HomeNewsDetailController.h"
#include "home/HomeStyle.h"
#include "home/HomeToolNewsCell.h"
#include "home/HonorListCell.h"
#include "home/HonorListController.h"
#include "home/LuckyRecordListCell.h"
#include "home/LuckyRecordListController.h"
#include "platform/EmptyPlaceholder.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/WebView.h"
#include "shell/BaseNavigationController.h"

#include <QJsonArray>
#include <QTextBlock>
#include <QTextDocument>

using namespace HomeTestSupport;

namespace {
// Passed through data columns as int and cast back in each test.
enum class Kind { News, Honor, Records };

// The request path, the key the reply's list sits under, and a factory for the matching
// controller.
struct ListScreen
{
    QString path;
    QString listKey;
    HomePagedListController *(*make)();
};

// Records breaks out of the switch to the final return, which also serves any int cast to Kind
// outside the three enumerators.
ListScreen screenOf(Kind kind)
{
    switch (kind) {
    case Kind::News:
        return {QStringLiteral("tTheNewsList.thtml"), QStringLiteral("theNewsList"),
                []() -> HomePagedListController * { return new HomeNewsController; }};
    case Kind::Honor:
        return {QStringLiteral("tuHonorRollList.tuhtml"), QStringLiteral("honorRollList"),
                []() -> HomePagedListController * { return new HonorListController; }};
    case Kind::Records:
        break;
    }
    return {QStringLiteral("tuLuckyDrawHistoryListForMe.tuhtml"), QStringLiteral("luckyDrawHistoryList"),
            []() -> HomePagedListController * { return new LuckyRecordListController; }};
}

// A page of `rows` items named "<tag>-<i>" (as title, name and tickets, whatever the list reads).
QByteArray page(const QString &listKey, int totalPage, int rows, const QString &tag)
{
    QJsonArray list;
    // With rows 0 the list is empty. totalPage is independent of rows, so a short page can still
    // be followed by more pages.
    for (int i = 0; i < rows; ++i)
        list.append(QJsonObject{{QStringLiteral("title"), QStringLiteral("%1-%2").arg(tag).arg(i)},
                                {QStringLiteral("theName"), QStringLiteral("%1-%2").arg(tag).arg(i)},
                                {QStringLiteral("ticketCount"), i},
                                {QStringLiteral("datetime"), QStringLiteral("1456790400000")}});
    // totalPage sits beside the list under the screen's own key.
    return success({{QStringLiteral("totalPage"), totalPage}, {listKey, list}});
}

// Each run of the rich text: its text, bold or not, its pixel size.
QList<std::tuple<QString, bool, int>> runsOf(const QLabel *label)
{
    // Uses the label's font as the document default, so a run with no size of its own reports the
    // label's pixel size. A new fragment starts wherever the format changes.
    QTextDocument document;
    document.setDefaultFont(label->font());
    document.setHtml(label->text());
    QList<std::tuple<QString, bool, int>> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            runs.append({it.fragment().text(), format.fontWeight() >= QFont::Bold,
                         format.font().pixelSize()});
        }
    }
    return runs;
}
} // namespace

class PagedListTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<Fixture> m_fixture;
    QPointer<NavigationController> m_stack;

    FakeService *service() const { return m_fixture->service.get(); }

    // The screen on top of a navigation stack in the key window, as the home tab pushes it.
    template <class Screen = HomePagedListController>
    Screen *show(HomePagedListController *controller)
    {
        m_stack = new BaseNavigationController(new ViewController);
        auto *window = new Window;
        window->setRootViewController(m_stack);
        window->makeKeyAndVisible();
        m_stack->pushViewController(controller, false);
        return qobject_cast<Screen *>(controller);
    }
    // Returns page numbers in request order; listForms shows p1 carries the page, 1 for the first.
    // A missing or non-numeric p1 gives 0.
    QList<int> requestedPages(const QString &path) const
    {
        QList<int> pages;
        for (const RecordedRequest &request : service()->requestsTo(path))
            pages << request.field(QStringLiteral("p1")).toInt();
        return pages;
    }
    // Starts the footer refresh directly, as a pull-up past the last row would.
    void pullUp(HomePagedListController *controller) { controller->theTableView()->loadMoreFooter()->beginRefreshing(); }
    // Starts the header refresh directly, as a pull-down at the top would.
    void pullDown(HomePagedListController *controller) { controller->theTableView()->refreshHeader()->beginRefreshing(); }

private Q_SLOTS:
    void initTestCase() { Screen::mainScreen()->show(); }
    void init()
    {
        m_fixture = std::make_unique<Fixture>();
        QVERIFY(m_fixture->started);
        logIn(sampleMember());
    }
    void cleanup()
    {
        m_fixture.reset();
        Screen::mainScreen()->setScreenSize(QSize(Screen::kDefaultWidth, Screen::kDefaultHeight));
    }

    void pagingFollowsThePageTotal_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("news") << int(Kind::News);
        QTest::newRow("honour roll") << int(Kind::Honor);
        QTest::newRow("draw records") << int(Kind::Records);
    }
    // Four queued replies are served in order: page 1 with 20 rows, page 2 with 5, a failure, then
    // page 3 with 2. All report 3 pages, so the row counts go 20, 25, 25 and 27.
    void pagingFollowsThePageTotal()
    {
        QFETCH(int, kind);
        const ListScreen screen = screenOf(Kind(kind));
        service()->enqueueReply(screen.path, {200, page(screen.listKey, 3, 20, QStringLiteral("p1"))});
        service()->enqueueReply(screen.path, {200, page(screen.listKey, 3, 5, QStringLiteral("p2"))});
        service()->enqueueReply(screen.path, {200, failure(QStringLiteral("服务繁忙"))});
        service()->enqueueReply(screen.path, {200, page(screen.listKey, 3, 2, QStringLiteral("p3"))});
        HomePagedListController *controller = show(screen.make());
        QTRY_COMPARE(controller->theTableView()->numberOfRows(), 20);
        QCOMPARE(controller->theCurrentPage(), 1);
        QCOMPARE(controller->theMaxPages(), 3);

        // A page shorter than 20 rows does not end the paging.
        pullUp(controller);
        QTRY_COMPARE(controller->theTableView()->numberOfRows(), 25);
        QCOMPARE(controller->theCurrentPage(), 2);

        // A failed page 3 leaves the counter, and the next pull-up asks for page 3 again.
        pullUp(controller);
        QTRY_VERIFY(shownHudWithText(QStringLiteral("服务繁忙")));
        QCOMPARE(controller->theCurrentPage(), 2);
        QCOMPARE(controller->theTableView()->numberOfRows(), 25);
        QVERIFY(!controller->theTableView()->loadMoreFooter()->isRefreshing());
        pullUp(controller);
        QTRY_COMPARE(controller->theTableView()->numberOfRows(), 27);
        QCOMPARE(controller->theCurrentPage(), 3);

        // Past the total: no request, the end message.
        pullUp(controller);
        // No QTRY: past the last page, the end message appears at once, with no request made.
        QVERIFY(shownHudWithText(QStringLiteral("无更多数据")));
        QVERIFY(!controller->theTableView()->loadMoreFooter()->isRefreshing());
        QVERIFY(FakeService::waitForTransfersToEnd());
        // Page 3 appears twice because the failed request is retried with the same number.
        QCOMPARE(requestedPages(screen.path), (QList<int>{1, 2, 3, 3}));

        // Pull-down replaces the rows with page 1.
        service()->enqueueReply(screen.path, {200, page(screen.listKey, 1, 4, QStringLiteral("fresh"))});
        pullDown(controller);
        QTRY_COMPARE(controller->theTableView()->numberOfRows(), 4);
        QCOMPARE(controller->theCurrentPage(), 1);
        QCOMPARE(controller->theMaxPages(), 1);
        QVERIFY(!controller->theTableView()->refreshHeader()->isRefreshing());
    }

    // Either a single-page total or a failed first load leaves nothing more to fetch, with 3 or 0
    // rows.
    void onePageOrAFailedFirstLoadEndsAtOnce_data()
    {
        QTest::addColumn<QByteArray>("firstReply");
        QTest::addColumn<int>("rows");
        QTest::newRow("total page 1") << page(QStringLiteral("theNewsList"), 1, 3, QStringLiteral("a")) << 3;
        QTest::newRow("failed first load") << failure(QStringLiteral("网络错误")) << 0;
    }
    void onePageOrAFailedFirstLoadEndsAtOnce()
    {
        QFETCH(QByteArray, firstReply);
        QFETCH(int, rows);
        service()->setJsonReply(QStringLiteral("tTheNewsList.thtml"), firstReply);
        HomePagedListController *controller = show(new HomeNewsController);
        QTRY_COMPARE(service()->requestCount(QStringLiteral("tTheNewsList.thtml")), 1);
        // The header stops refreshing once the first load has finished, successfully or not.
        QTRY_VERIFY(!controller->theTableView()->refreshHeader()->isRefreshing());
        QCOMPARE(controller->theTableView()->numberOfRows(), rows);
        // Both pull-ups must show the end message; the request count below proves neither reached
        // the service.
        for (int i = 0; i < 2; ++i) {
            pullUp(controller);
            QVERIFY(shownHudWithText(QStringLiteral("无更多数据")));
        }
        QVERIFY(FakeService::waitForTransfersToEnd());
        QCOMPARE(service()->requestCount(QStringLiteral("tTheNewsList.thtml")), 1);
    }

    void emptyFirstPageShowsThePlaceholderAndStillPulls()
    {
        const QString path = QStringLiteral("tuHonorRollList.tuhtml");
        // The counts expected below (2, 0, then 1) assume both queued replies are served before
        // the reply set with setJsonReply.
        service()->enqueueReply(path, {200, page(QStringLiteral("honorRollList"), 1, 2, QStringLiteral("x"))});
        service()->enqueueReply(path, {200, page(QStringLiteral("honorRollList"), 0, 0, QStringLiteral("x"))});
        service()->setJsonReply(path, page(QStringLiteral("honorRollList"), 1, 1, QStringLiteral("y")));
        HomePagedListController *controller = show(new HonorListController);
        QTRY_COMPARE(controller->theTableView()->numberOfRows(), 2);
        QVERIFY(!controller->theTableView()->isEmptyPlaceholderShown());
        pullDown(controller);
        QTRY_COMPARE(controller->theTableView()->numberOfRows(), 0);
        // An empty page shows the honour roll's empty title. The next pull-down still loads, even
        // though that page reported 0 pages.
        QVERIFY(controller->theTableView()->isEmptyPlaceholderShown());
        QCOMPARE(controller->theTableView()->emptyPlaceholder()->title(), QStringLiteral("您的荣誉榜还空着"));
        pullDown(controller);
        QTRY_COMPARE(controller->theTableView()->numberOfRows(), 1);
        QVERIFY(!controller->theTableView()->isEmptyPlaceholderShown());
    }

    void lateLoadMoreIsDroppedAfterAPullDown()
    {
        const QString path = QStringLiteral("tTheNewsList.thtml");
        // Two pages in total, so a pull-up asks for page 2.
        service()->enqueueReply(path, {200, page(QStringLiteral("theNewsList"), 2, 20, QStringLiteral("old"))});
        HomePagedListController *controller = show(new HomeNewsController);
        QTRY_COMPARE(controller->theTableView()->numberOfRows(), 20);

        ScriptedReply late{200, page(QStringLiteral("theNewsList"), 2, 20, QStringLiteral("late"))};
        late.delayMs = 300;
        // The load-more reply is held back 300 ms; the pull-down's 3-row page, queued after it,
        // answers at once and lands first.
        service()->enqueueReply(path, late);
        service()->enqueueReply(path, {200, page(QStringLiteral("theNewsList"), 2, 3, QStringLiteral("fresh"))});
        pullUp(controller);
        // Waiting for the second request makes the pull-down the third, so the queued replies pair
        // with the right requests.
        QTRY_COMPARE(service()->requestCount(path), 2);
        pullDown(controller);
        QTRY_COMPARE(controller->theTableView()->numberOfRows(), 3);
        QVERIFY(FakeService::waitForTransfersToEnd()); // the late page arrives and must be dropped
        QCOMPARE(controller->theTableView()->numberOfRows(), 3);
        QCOMPARE(controller->theCurrentPage(), 1);
        auto *news = qobject_cast<HomeNewsController *>(controller);
        // The rows come from the fresh page, not from the late page 2.
        QCOMPARE(news->theDataArray().constFirst().title, QStringLiteral("fresh-0"));
    }

    // Page 1 reports 2 pages. The second reply puts text where the list belongs.
    void aListThatIsNoListIsADataError()
    {
        const QString path = QStringLiteral("tuLuckyDrawHistoryListForMe.tuhtml");
        service()->enqueueReply(path, {200, page(QStringLiteral("luckyDrawHistoryList"), 2, 4, QStringLiteral("a"))});
        service()->enqueueReply(path, {200, success({{QStringLiteral("totalPage"), 5},
                                                     {QStringLiteral("luckyDrawHistoryList"), QStringLiteral("oops")}})});
        HomePagedListController *controller = show(new LuckyRecordListController);
        QTRY_COMPARE(controller->theTableView()->numberOfRows(), 4);
        pullUp(controller);
        QTRY_VERIFY(shownHudWithText(QStringLiteral("数据错误")));
        QCOMPARE(controller->theTableView()->numberOfRows(), 4);
        QCOMPARE(controller->theCurrentPage(), 1);
        // The bad reply's total of 5 is not taken, and the maximum stays at page 1's 2.
        QCOMPARE(controller->theMaxPages(), 2);
        QVERIFY(!controller->theTableView()->loadMoreFooter()->isRefreshing());
    }

    // Per screen: title, view colour, whether the table is transparent, the scroll indicator, a
    // table header, row height, empty title and whether the status bar ends up Default. The
    // records row height is (375 − 24) × 0.25 + 10 = 97.75.
    void screenSettings_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QColor>("viewBackground");
        QTest::addColumn<bool>("clearTable");
        QTest::addColumn<bool>("indicator");
        QTest::addColumn<bool>("header");
        QTest::addColumn<double>("rowHeight");
        QTest::addColumn<QString>("emptyTitle");
        QTest::addColumn<bool>("darkStatusBar");
        const QColor grey(240, 239, 245);
        QTest::newRow("news") << int(Kind::News) << "新闻公告" << QColor(Qt::white) << false << true << false
                              << TableView::automaticDimension << "您的新闻公告还空着" << true;
        QTest::newRow("honour roll") << int(Kind::Honor) << "荣誉榜" << grey << true << false << true << 62.0
                                     << "您的荣誉榜还空着" << true;
        QTest::newRow("records") << int(Kind::Records) << "中奖记录" << grey << true << false << false
                                 << (375 - 24) * 0.25 + 10 << "无中奖记录" << false;
    }
    void screenSettings()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QColor, viewBackground);
        QFETCH(bool, clearTable);
        QFETCH(bool, indicator);
        QFETCH(bool, header);
        QFETCH(double, rowHeight);
        QFETCH(QString, emptyTitle);
        QFETCH(bool, darkStatusBar);
        const ListScreen screen = screenOf(Kind(kind));
        // Starting from LightContent shows whether the screen switches the bar to Default; records
        // is expected to leave it light.
        Screen::mainScreen()->setStatusBarStyle(Screen::StatusBarStyle::LightContent);
        HomePagedListController *controller = screen.make();
        m_stack = new BaseNavigationController(new ViewController);
        auto *window = new Window;
        window->setRootViewController(m_stack);
        window->makeKeyAndVisible();
        // Hidden before the push; after the push the screen is expected to show the bar again.
        m_stack->setNavigationBarHidden(true);
        m_stack->pushViewController(controller, false);

        auto *titleLabel = qobject_cast<QLabel *>(controller->navigationItem()->titleView());
        QVERIFY(titleLabel);
        QCOMPARE(titleLabel->text(), title);
        QCOMPARE(controller->view()->palette().color(QPalette::Window), viewBackground);
        TableView *table = controller->theTableView();
        // True only for an exactly transparent table background.
        QCOMPARE(table->backgroundColor() == QColor(Qt::transparent), clearTable);
        QCOMPARE(table->showsVerticalScrollIndicator(), indicator);
        QCOMPARE(table->tableHeaderView() != nullptr, header);
        QCOMPARE(table->rowHeight(), rowHeight);
        QCOMPARE(table->emptyPlaceholder()->title(), emptyTitle);
        QCOMPARE(table->emptyPlaceholder()->titleLabel()->font().pixelSize(), 15);
        QVERIFY(!table->emptyPlaceholder()->image().isNull());
        QCOMPARE(table->separatorStyle(), TableView::SeparatorStyle::None);
        QVERIFY(!m_stack->isNavigationBarHidden());
        QCOMPARE(Screen::mainScreen()->statusBarStyle() == Screen::StatusBarStyle::Default, darkStatusBar);
        // The table fills the screen's view; the first load runs through the refresh header.
        QCOMPARE(table->geometry(), controller->view()->rect());
        // The first load is requested exactly once, through the refresh header.
        QTRY_COMPARE(service()->requestCount(screen.path), 1);
    }

    void listForms_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("version");
        QTest::newRow("news") << int(Kind::News) << QStringLiteral("20160216");
        QTest::newRow("honour roll") << int(Kind::Honor) << QStringLiteral("20160303");
        QTest::newRow("records") << int(Kind::Records) << QStringLiteral("20160301");
    }
    // Both the first load and the pull-up must be POSTs carrying the screen's interface version,
    // page number 1 then 2, page size 20 and the session token set at login.
    void listForms()
    {
        QFETCH(int, kind);
        QFETCH(QString, version);
        const ListScreen screen = screenOf(Kind(kind));
        service()->setJsonReply(screen.path, page(screen.listKey, 2, 20, QStringLiteral("a")));
        HomePagedListController *controller = show(screen.make());
        QTRY_COMPARE(controller->theMaxPages(), 2);
        pullUp(controller);
        QTRY_COMPARE(service()->requestCount(screen.path), 2);
        const QList<RecordedRequest> requests = service()->requestsTo(screen.path);
        for (int i = 0; i < 2; ++i) {
            const RecordedRequest &request = requests.at(i);
            QCOMPARE(request.method, QByteArray("POST"));
            QCOMPARE(request.field(QStringLiteral("interfaceVersion")), version);
            QCOMPARE(request.field(QStringLiteral("p1")), QString::number(i + 1));
            QCOMPARE(request.field(QStringLiteral("p2")), QStringLiteral("20"));
            QCOMPARE(request.field(QStringLiteral("token")), QStringLiteral("session-token"));
        }
    }

    void newsRowShowsTitleDateAndTwoLinesOfSummary()
    {
        // Built alone, without a table or the network, at a typical row size.
        HomeToolNewsCell cell(TableViewCell::CellStyle::Default, QStringLiteral("cell"));
        cell.resize(375, 96);
        NewsList news;
        news.title = QStringLiteral("系统维护公告");
        news.datetime = QStringLiteral("1456790400999"); // 999 ms after 2016-03-01 00:00 UTC
        // 200 copies of one character: far more than two lines at this width.
        news.summary = QString(200, QChar(0x7CFB));
        cell.updateContentInfoWithModel(&news);
        QCOMPARE(cell.theTitleLabel()->text(), QStringLiteral("系统维护公告"));
        // The 999 ms do not round up; the shown minute is eight hours ahead of the UTC time given.
        QCOMPARE(cell.theTimeLabel()->text(), QStringLiteral("2016-03-01 08:00"));
        QCOMPARE(cell.theContentLabel()->text(), news.summary); // the label holds it whole
        const QStringList shown = cell.theContentLabel()->linesForWidth(cell.theContentLabel()->contentsRect().width());
        QCOMPARE(shown.size(), 2);
        // The second line is elided with U+2026, while the text itself stays whole.
        QVERIFY(shown.last().endsWith(QChar(0x2026)));
        const int twoLines = cell.systemLayoutHeightForWidth(375);
        news.summary = QStringLiteral("短");
        cell.updateContentInfoWithModel(&news);
        QCOMPARE(cell.theContentLabel()->text(), QStringLiteral("短"));
        // A one-character summary takes one line, so the row must be shorter than with two.
        QVERIFY(cell.systemLayoutHeightForWidth(375) < twoLines);

        // Another model leaves the row as it was.
        HonorRollList other;
        other.theName = QStringLiteral("别人");
        cell.updateContentInfoWithModel(&other);
        QCOMPARE(cell.theTitleLabel()->text(), QStringLiteral("系统维护公告"));
    }

    // However the summary's author broke its lines, it runs on with one space at each break.
    void newsSummaryRunsOnAsOneParagraph_data()
    {
        QTest::addColumn<QString>("breakText");
        QTest::newRow("\\n") << QStringLiteral("\n");
        QTest::newRow("\\r\\n") << QStringLiteral("\r\n");
        QTest::newRow("\\r") << QStringLiteral("\r");
        QTest::newRow("U+2028") << QStringLiteral("\u2028");
        QTest::newRow("U+2029") << QStringLiteral("\u2029");
    }
    // summary() keeps the breaks as given, while the label shows them as one space each. The
    // two-character \r\n also becomes a single space.
    void newsSummaryRunsOnAsOneParagraph()
    {
        QFETCH(QString, breakText);
        HomeToolNewsCell cell(TableViewCell::CellStyle::Default, QStringLiteral("cell"));
        cell.resize(375, 96);
        NewsList news;
        news.summary = QStringLiteral("系统维护") + breakText + QStringLiteral("今晚十点开始");
        cell.updateContentInfoWithModel(&news);
        QCOMPARE(cell.summary(), news.summary);
        const QString flat = QStringLiteral("系统维护 今晚十点开始");
        QCOMPARE(cell.theContentLabel()->text(), flat);
        QCOMPARE(cell.theContentLabel()->linesForWidth(355), QStringList{flat}); // one line, no break
    }

    // A missing or non-numeric value is shown as zero milliseconds, at the same eight-hour offset
    // as a valid time.
    void drawTimes_data()
    {
        QTest::addColumn<QString>("datetime");
        QTest::addColumn<QString>("shown");
        QTest::newRow("123 ms after midnight UTC") << "1456790400123" << "2016-03-01 08:00";
        QTest::newRow("missing") << QString() << "1970-01-01 08:00";
        QTest::newRow("not a number") << "abc" << "1970-01-01 08:00";
    }
    void drawTimes()
    {
        QFETCH(QString, datetime);
        QFETCH(QString, shown);
        QCOMPARE(HomeStyle::dateTextFromMilliseconds(datetime), shown);
    }

    // A relative link is percent-encoded and appended to the fake service's base address, which
    // replaces "BASE" at run time. An absolute https link is kept as it is. A script address, a
    // local-file address or no link at all gives an empty content URL.
    void newsRowOpensItsArticle_data()
    {
        QTest::addColumn<QJsonValue>("link");
        QTest::addColumn<QString>("expected"); // after the base address when relative; "" for an empty page
        QTest::newRow("relative with blanks and Chinese") << QJsonValue(QStringLiteral("news/a b 公告.html"))
                                                          << QStringLiteral("BASEnews/a%20b%20%E5%85%AC%E5%91%8A.html");
        QTest::newRow("absolute https") << QJsonValue(QStringLiteral("https://example.com/n/1.html"))
                                        << QStringLiteral("https://example.com/n/1.html");
        QTest::newRow("script address") << QJsonValue(QStringLiteral("javascript:alert(1)")) << QString();
        QTest::newRow("local file") << QJsonValue(QStringLiteral("file:///etc/passwd")) << QString();
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << QString();
    }
    void newsRowOpensItsArticle()
    {
        QFETCH(QJsonValue, link);
        QFETCH(QString, expected);
        QJsonObject item{{QStringLiteral("title"), QStringLiteral("公告")}};
        // An Undefined value means the item has no theLink key.
        if (!link.isUndefined())
            item.insert(QStringLiteral("theLink"), link);
        service()->setJsonReply(QStringLiteral("tTheNewsList.thtml"),
                                success({{QStringLiteral("totalPage"), 1},
                                         {QStringLiteral("theNewsList"), QJsonArray{item}}}));
        // Serves the article at the relative path, so the detail's web view can load it from the
        // fake service.
        service()->setReply(QStringLiteral("news/a b 公告.html"),
                            {200, QByteArray("<html><body><p>文章正文</p></body></html>"), "text/html; charset=utf-8"});
        auto *news = show<HomeNewsController>(new HomeNewsController);
        QTRY_COMPARE(news->theTableView()->numberOfRows(), 1);
        // From here, only requests caused by opening the row are counted.
        service()->clearRequests();

        news->didSelectRowAtIndexPath(news->theTableView(), IndexPath{0, 0});
        auto *detail = qobject_cast<HomeNewsDetailController *>(m_stack->topViewController());
        QVERIFY(detail);
        expected.replace(QStringLiteral("BASE"), service()->baseUrl());
        QCOMPARE(detail->theContentUrl(), expected.isEmpty() ? QString() : expected);
        auto *titleLabel = qobject_cast<QLabel *>(detail->navigationItem()->titleView());
        QCOMPARE(titleLabel->text(), QStringLiteral("新闻详情"));
        WebView *web = detail->theWebView();
        QCOMPARE(web->geometry(), detail->view()->rect());
        // Only links under the base address can be served by the fake service. For the others, the
        // test expects a blank page and no request at all.
        if (expected.startsWith(service()->baseUrl())) {
            QTRY_COMPARE(web->toPlainText().trimmed(), QStringLiteral("文章正文"));
            QCOMPARE(service()->requestsTo(QStringLiteral("news/a b 公告.html")).size(), 1);
        } else {
            QVERIFY(FakeService::waitForTransfersToEnd());
            QVERIFY(web->toPlainText().trimmed().isEmpty());
            QCOMPARE(service()->requestCount(), 0);
        }
    }

    // The banner is one fifth of the width in height: 320 gives 64 and 375 gives 75.
    void honourRowsAndBanner_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("bannerHeight");
        QTest::newRow("320 wide") << 320 << 64;
        QTest::newRow("375 wide") << 375 << 75;
    }
    void honourRowsAndBanner()
    {
        QFETCH(int, width);
        QFETCH(int, bannerHeight);
        Screen::mainScreen()->setScreenSize(QSize(width, 568));
        // Three signature cases: filled in, empty, and missing. The last two must both show the
        // default text, and no real name may appear in any label.
        const QJsonArray rows{
            QJsonObject{{QStringLiteral("theName"), QStringLiteral("小明")},
                        {QStringLiteral("realName"), QStringLiteral("王小明")},
                        {QStringLiteral("personalSignature"), QStringLiteral("诚信")}},
            QJsonObject{{QStringLiteral("theName"), QStringLiteral("阿华")},
                        {QStringLiteral("realName"), QStringLiteral("李华")},
                        {QStringLiteral("personalSignature"), QStringLiteral("")}},
            QJsonObject{{QStringLiteral("theName"), QStringLiteral("伟哥")}, {QStringLiteral("realName"), QStringLiteral("张伟")}},
        };
        service()->setJsonReply(QStringLiteral("tuHonorRollList.tuhtml"),
                                success({{QStringLiteral("totalPage"), 1}, {QStringLiteral("honorRollList"), rows}}));
        auto *honor = show<HonorListController>(new HonorListController);
        QTRY_COMPARE(honor->theTableView()->numberOfRows(), 3);
        QCOMPARE(honor->theHeaderImageView()->size(), QSize(width, bannerHeight));
        QCOMPARE(honor->theTableView()->tableHeaderView(), honor->theHeaderImageView());
        QStringList signatures;
        QStringList shown;
        for (int row = 0; row < 3; ++row) {
            // nullptr if the table returns a cell of another class, which the next check catches.
            auto *cell = qobject_cast<HonorListCell *>(honor->theTableView()->cellForRowAtIndexPath(IndexPath{0, row}));
            QVERIFY(cell);
            signatures << cell->theSignLabel()->text();
            for (QLabel *label : cell->findChildren<QLabel *>())
                shown << label->text();
            // An avatar pixmap is set even though the rows carry no image field.
            QVERIFY(!cell->theHeaderImageView()->pixmap().isNull());
        }
        QCOMPARE(signatures, (QStringList{"诚信", "未填写个性签名", "未填写个性签名"}));
        for (const QString &realName : {QStringLiteral("王小明"), QStringLiteral("李华"), QStringLiteral("张伟")})
            QVERIFY(!shown.contains(realName));
    }

    void recordRows_data()
    {
        QTest::addColumn<int>("awards");
        QTest::addColumn<QString>("level");
        QTest::newRow("first") << 1 << "一等奖";
        QTest::newRow("second") << 2 << "二等奖";
        QTest::newRow("third") << 3 << "三等奖";
        QTest::newRow("zero") << 0 << "参与奖";
        QTest::newRow("seven") << 7 << "参与奖";
    }
    // Levels 1 to 3 have their own names, while 0 and 7 fall back to the participation prize. The
    // tickets label is a bold 30-pixel "0" followed by a plain " 张".
    void recordRows()
    {
        QFETCH(int, awards);
        QFETCH(QString, level);
        LuckyRecordListCell cell(TableViewCell::CellStyle::Default, QStringLiteral("cell"));
        cell.resize(375, 98);
        LuckyDrawHistoryList record;
        record.awards = awards;
        record.ticketCount = 0;
        record.datetime = QStringLiteral("1456790400123");
        cell.updateCellInfoWithModel(&record);
        QCOMPARE(cell.theLevelLabel()->text(), level);
        QCOMPARE(cell.theTimeLabel()->text(), QStringLiteral("2016-03-01 08:00"));
        QCOMPARE(cell.theTipLabel()->text(), QStringLiteral("分享券已放入您的账户"));
        QCOMPARE(cell.theTypeLabel()->text(), QStringLiteral("分享券"));
        const auto runs = runsOf(cell.theTicketsLabel());
        QCOMPARE(runs.size(), 2);
        QCOMPARE(std::get<0>(runs[0]), QStringLiteral("0"));
        QVERIFY(std::get<1>(runs[0]));
        QCOMPARE(std::get<2>(runs[0]), 30);
        QCOMPARE(std::get<0>(runs[1]), QStringLiteral(" 张"));
        QVERIFY(!std::get<1>(runs[1]));

        // Another model leaves the reused row as it was.
        NewsList other;
        cell.updateCellInfoWithModel(&other);
        QCOMPARE(cell.theLevelLabel()->text(), level);
    }
};

// Registers the suite with the shared runner; the moc include below supplies the Q_OBJECT code for
// the class in this file.
REGISTER_TEST(PagedListTest);
#include "PagedListTest.moc"
