/*
 * Checks PagedListLoads, which decides which paged load may change a table and how the table's
 * refresh header and load-more footer respond. PagedTable owns a TableView whose header and footer
 * only count pulls, plus a PagedListLoads that reaches the table through a lambda and a footer
 * policy for the last page. beginPage hands out a ticket, or nothing when the load is refused.
 * reply wraps a block so that it runs only when its ticket is still the newest load; answer
 * reports whether it ran. nextPage and pageShown decide the footer's state from the page shown and
 * the total.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/LoadMoreFooter.h"
#include "platform/RefreshHeader.h"
#include "platform/TableView.h"
#include "ui/PagedListLoads.h"

#include <QTest>

namespace {
using AtLastPage = PagedListLoads::FooterAtLastPage;

// A paged table whose header and footer only count their pulls.
struct PagedTable
{
    // Stays is the default policy for the footer at the last page.
    explicit PagedTable(AtLastPage atLastPage = AtLastPage::Stays)
        : pages([this] { return &table; }, atLastPage)
    {
        // The header and footer callbacks count pulls; a footer's beginRefreshing calls its
        // callback, so pullUps is 1 after one pull-up.
        table.setRefreshHeader(new RefreshHeader([this] { ++pullDowns; }));
        table.setLoadMoreFooter(new LoadMoreFooter([this] { ++pullUps; }));
    }

    RefreshHeader *header() const { return table.refreshHeader(); }
    LoadMoreFooter *footer() const { return table.loadMoreFooter(); }

    // Runs the reply block of that load as a request would; true when the block ran.
    bool answer(PagedListLoads::Ticket ticket)
    {
        // answer feeds reply the text reply and returns whether the block ran.
        bool ran = false;
        // reply returns a callable. Calling it with the reply text runs the block only if the
        // ticket's load is still current.
        pages.reply(ticket, [&ran](const QString &) { ran = true; })(QStringLiteral("reply"));
        return ran;
    }

    // Members are built in declaration order, so table exists before pages is constructed and the
    // constructor body adds header and footer after both.
    TableView table;
    int pullDowns = 0;
    int pullUps = 0;
    // Declared last so that it is built after the table its lambda returns.
    PagedListLoads pages;
};
} // namespace

// Lets the policy enum travel through QTest data columns.
Q_DECLARE_METATYPE(AtLastPage)

class PagedListLoadsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onlyTheNewestLoadChangesTheRows()
    {
        TestEnvironment env;
        PagedTable list;
        list.header()->beginRefreshing();
        // Both page-1 loads get tickets, but only the newer reply runs. The stale one leaves the
        // header refreshing and page 1 in flight.
        const std::optional<PagedListLoads::Ticket> first = list.pages.beginPage(1);
        // A reload while the header is still refreshing starts a load anyway.
        const std::optional<PagedListLoads::Ticket> reload = list.pages.beginPage(1);
        QVERIFY(first && reload);

        QVERIFY(!list.answer(*first));
        QVERIFY(list.header()->isRefreshing()); // the reload still runs
        QVERIFY(list.pages.isFirstPageInFlight());

        QVERIFY(list.answer(*reload));
        QVERIFY(!list.header()->isRefreshing());
        QVERIFY(!list.pages.isFirstPageInFlight());

        // A next page on its way when a pull-down begins belongs to the rows it replaces.
        list.footer()->beginRefreshing();
        // The pull-down's reply replaces the rows, so the older page-2 reply is dropped and the
        // footer ends Idle.
        const std::optional<PagedListLoads::Ticket> next = list.pages.beginPage(2);
        list.header()->beginRefreshing();
        const std::optional<PagedListLoads::Ticket> pulled = list.pages.beginPage(1);
        QVERIFY(next && pulled);
        QVERIFY(!list.answer(*next));
        QVERIFY(list.header()->isRefreshing());
        QVERIFY(list.answer(*pulled));
        QCOMPARE(list.footer()->state(), LoadMoreFooter::State::Idle);
        QVERIFY(!list.header()->isRefreshing());
    }

    void aPullUpWhilePageOneIsOnItsWayIsDropped()
    {
        TestEnvironment env;
        PagedTable list;
        list.header()->beginRefreshing();
        const std::optional<PagedListLoads::Ticket> first = list.pages.beginPage(1);
        list.footer()->beginRefreshing();
        QCOMPARE(list.pullUps, 1);

        // Asking for page 2 while page 1 is in flight gives no ticket. The footer is reset to
        // Idle, and the header keeps refreshing.
        QVERIFY(!list.pages.beginPage(2));
        QCOMPARE(list.footer()->state(), LoadMoreFooter::State::Idle);
        QVERIFY(list.header()->isRefreshing());

        // Once page 1 answered (even with a failure), the next page follows it.
        list.pages.reply(*first, [](const QString &) {})(QStringLiteral("timed out"));
        // Any reply to the first page, here a timeout, ends its flight, so page 2 can start.
        const std::optional<PagedListLoads::Ticket> next = list.pages.beginPage(2);
        QVERIFY(next);
        list.footer()->beginRefreshing();
        QVERIFY(list.answer(*next));
        QCOMPARE(list.footer()->state(), LoadMoreFooter::State::Idle);
    }

    void aPullUpPastTheLastPageEndsTheFooter_data()
    {
        QTest::addColumn<AtLastPage>("atLastPage");
        QTest::addColumn<qint64>("pageOnShow");
        QTest::addColumn<qint64>("totalPage");
        // 0 stands for no next page, since a column cannot hold an empty optional.
        QTest::addColumn<qint64>("next"); // 0: none
        QTest::addColumn<bool>("hidden");
        QTest::newRow("more to come") << AtLastPage::Hides << qint64(1) << qint64(3) << qint64(2) << false;
        QTest::newRow("last page, footer stays") << AtLastPage::Stays << qint64(3) << qint64(3) << qint64(0) << false;
        QTest::newRow("last page, footer hides") << AtLastPage::Hides << qint64(3) << qint64(3) << qint64(0) << true;
        // With nothing shown and a total of 0 there is no next page. Under Stays the footer stays
        // visible.
        QTest::newRow("nothing shown yet") << AtLastPage::Stays << qint64(0) << qint64(0) << qint64(0) << false;
        // Page 4 shown past a total of 2 gives no next page, and under Hides the footer is hidden.
        QTest::newRow("past a shrunk total") << AtLastPage::Hides << qint64(4) << qint64(2) << qint64(0) << true;
    }

    void aPullUpPastTheLastPageEndsTheFooter()
    {
        QFETCH(AtLastPage, atLastPage);
        QFETCH(qint64, pageOnShow);
        QFETCH(qint64, totalPage);
        QFETCH(qint64, next);
        QFETCH(bool, hidden);
        TestEnvironment env;
        PagedTable list(atLastPage);
        list.footer()->beginRefreshing();

        // Below the total, the next page is one past the page shown, so 1 of 3 gives 2. At or past
        // the total there is none.
        const std::optional<qint64> page = list.pages.nextPage(pageOnShow, totalPage);
        QCOMPARE(page.value_or(0), next);
        QCOMPARE(list.footer()->isHidden(), hidden);
        // A page to ask for keeps the footer refreshing until its reply.
        QCOMPARE(list.footer()->isRefreshing(), next != 0);
    }

    void aFreshFirstPageWithMoreToComeBringsTheFooterBack_data()
    {
        QTest::addColumn<AtLastPage>("atLastPage");
        QTest::addColumn<qint64>("pageNumber");
        QTest::addColumn<qint64>("totalPage");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("page 1 of 2") << AtLastPage::Hides << qint64(1) << qint64(2) << false;
        // Page 0 counts as a first page as well as page 1.
        QTest::newRow("page 0 of 2") << AtLastPage::Hides << qint64(0) << qint64(2) << false;
        QTest::newRow("the only page") << AtLastPage::Hides << qint64(1) << qint64(1) << true;
        QTest::newRow("a later page") << AtLastPage::Hides << qint64(2) << qint64(3) << true;
        // Under Stays, a footer the screen hid stays hidden even when more pages follow.
        QTest::newRow("a footer the screen hid itself") << AtLastPage::Stays << qint64(1) << qint64(2) << true;
    }

    void aFreshFirstPageWithMoreToComeBringsTheFooterBack()
    {
        QFETCH(AtLastPage, atLastPage);
        QFETCH(qint64, pageNumber);
        QFETCH(qint64, totalPage);
        QFETCH(bool, hidden);
        TestEnvironment env;
        PagedTable list(atLastPage);
        // The footer is hidden first, so the test sees whether pageShown brings it back.
        list.footer()->setHidden(true);
        list.pages.pageShown(pageNumber, totalPage);
        QCOMPARE(list.footer()->isHidden(), hidden);
    }
};

// Registers the test class; the moc include serves the Q_OBJECT class declared in this file.
REGISTER_TEST(PagedListLoadsTest);
#include "PagedListLoadsTest.moc"
