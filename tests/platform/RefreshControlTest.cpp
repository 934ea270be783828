/*
 * Drives TableView's pull-to-refresh header, load-more footer and empty placeholder through code
 * calls, drags, taps and wheel events, then checks action counts, control states and the content
 * offset. Fixture builds a shown 375x667 table over PlainRows, with both controls bound to a
 * ListScreen whose counters record each time an action runs. Tests change the row count in
 * PlainRows and reload mid-test to model a page arriving or the list emptying. A negative offset
 * means the header is pulled into view, and the end of a list of n rows lies at n*44 minus 667.
 */
#include "TableViewTestSupport.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/EmptyPlaceholder.h"
#include "platform/LoadMoreFooter.h"
#include "platform/RefreshHeader.h"
#include "platform/TableView.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <memory>

namespace {

class PlainRows final : public QObject, public TableViewDataSource
{
public:
    // Changed by tests before reloadData to model a page of rows arriving or the list emptying.
    qint64 rows = 30;
    qint64 numberOfRowsInSection(TableView *, qint64) override { return rows; }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &ip) override
    {
        // Each row comes from the "cell" class registered in Fixture, and its text is the row
        // number.
        TableViewCell *cell = table->dequeueReusableCellWithIdentifier(QStringLiteral("cell"), ip);
        cell->textLabel()->setText(QString::number(ip.row));
        return cell;
    }
};

// A list screen's side of the refresh controls: counts its loads.
class ListScreen final : public QObject
{
public:
    // Incremented by the bound member functions, so a test counts how many times the header's or
    // the footer's action actually ran.
    int refreshes = 0;
    int loadMores = 0;
    void theHeaderBeginToRefresh() { ++refreshes; }
    void theFooterBeginToRefresh() { ++loadMores; }
};

struct Fixture
{
    PlainRows rows;
    ListScreen screen;
    std::unique_ptr<TableView> table;
    RefreshHeader *header = nullptr;
    LoadMoreFooter *footer = nullptr;

    explicit Fixture(qint64 rowCount = 30)
    {
        rows.rows = rowCount;
        table = std::make_unique<TableView>();
        table->registerClass<TableViewCell>(QStringLiteral("cell"));
        table->setRowHeight(44);
        table->setDataSource(&rows);
        // Each control gets the screen and a member function to call when it begins refreshing,
        // rather than a closure.
        header = new RefreshHeader(&screen, &ListScreen::theHeaderBeginToRefresh);
        footer = new LoadMoreFooter(&screen, &ListScreen::theFooterBeginToRefresh);
        table->setRefreshHeader(header);
        table->setLoadMoreFooter(footer);
        table->resize(375, 667);
        table->show();
        if (!QTest::qWaitForWindowExposed(table.get()))
            qWarning("table window not exposed");
        // Rows are loaded after the table has its 375x667 size and is shown; every expected offset
        // in these tests is computed from that viewport.
        table->reloadData();
    }
    QWidget *viewport() const { return table->viewport(); }
    double offset() const { return table->contentOffset().y(); }
};

void wheel(QWidget *target, int angle)
{
    const QPointF pos(100, 100);
    // A vertical delta of 120 is one standard wheel notch: positive scrolls toward the top (a pull
    // down), negative toward the end. sendEvent delivers it before returning, so counts can be
    // checked right after.
    QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

} // namespace

class RefreshControlTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void beginRefreshingFromCodeRunsTheActionOnce()
    {
        TestEnvironment env;
        Fixture f;
        // Starting away from the top shows that beginning from code scrolls all the way back to
        // reveal the header.
        f.table->setContentOffset(QPointF(0, 500));
        QSignalSpy states(f.header, &RefreshHeader::stateChanged);

        f.header->beginRefreshing();
        f.header->beginRefreshing(); // already refreshing: nothing more
        QCOMPARE(f.screen.refreshes, 1);
        QVERIFY(f.header->isRefreshing());
        QCOMPARE(f.offset(), -double(RefreshHeader::kHeight)); // scrolled up to show the header
        QCOMPARE(f.header->y(), 0);
        // No time is recorded until a refresh has ended; endRefreshing then stamps the
        // environment's fixed clock.
        QVERIFY(!f.header->lastUpdatedTime().isValid());

        f.header->endRefreshing();
        QCOMPARE(f.header->state(), RefreshHeader::State::Idle);
        QCOMPARE(f.offset(), 0.0);
        QCOMPARE(f.header->lastUpdatedTime(), env.defaultNow());
        // One change into refreshing and one back to idle; the ignored second begin emits nothing.
        QCOMPARE(states.size(), 2);

        f.header->beginRefreshing();
        QCOMPARE(f.screen.refreshes, 2);
    }

    void anActionThatEndsAtOnceLeavesTheHeaderIdle()
    {
        TestEnvironment env;
        Fixture f;
        // A reply from the cache ends the refresh before beginRefreshing returns.
        f.header->setRefreshingBlock([&] { f.header->endRefreshing(); });
        f.header->beginRefreshing();
        QCOMPARE(f.header->state(), RefreshHeader::State::Idle);
        QCOMPARE(f.offset(), 0.0);
    }

    void pullingDown_data()
    {
        QTest::addColumn<int>("distance");
        QTest::addColumn<int>("refreshes");
        // 80 px stays short of the release threshold and 200 px passes it, so the held 200 px drag
        // is already in the Pulling state.
        QTest::newRow("a short pull springs back") << 80 << 0;
        QTest::newRow("past the header refreshes") << 200 << 1;
    }
    void pullingDown()
    {
        QFETCH(int, distance);
        QFETCH(int, refreshes);
        TestEnvironment env;
        Fixture f;
        QWidget *held = Gesture::dragAndHold(f.viewport(), QPoint(150, 100), QPoint(150, 100 + distance));
        QVERIFY(f.offset() < 0); // the rubber band shows the header
        QCOMPARE(f.header->state(), refreshes ? RefreshHeader::State::Pulling : RefreshHeader::State::Idle);
        QCOMPARE(f.screen.refreshes, 0); // nothing before letting go
        // Only the release decides: a short pull springs back to 0, and a long one rests at minus
        // the header height while refreshing.
        Gesture::release(f.viewport(), held, QPoint(150, 100 + distance));
        QCOMPARE(f.screen.refreshes, refreshes);
        QCOMPARE(f.header->isRefreshing(), refreshes == 1);
        QCOMPARE(f.offset(), refreshes ? -double(RefreshHeader::kHeight) : 0.0);
    }

    void aGoneTargetGetsNoAction()
    {
        TestEnvironment env;
        auto screen = std::make_unique<ListScreen>();
        RefreshHeader header(screen.get(), &ListScreen::theHeaderBeginToRefresh);
        LoadMoreFooter footer(screen.get(), &ListScreen::theFooterBeginToRefresh);
        // Both controls outlive their target here; beginning still changes state even though no
        // action can run.
        screen.reset();
        header.beginRefreshing(); // must not call into the deleted screen
        footer.beginRefreshing();
        QVERIFY(header.isRefreshing());
        header.endRefreshing();
        footer.endRefreshing();
        QCOMPARE(footer.state(), LoadMoreFooter::State::Idle);
    }

    void footerStates()
    {
        TestEnvironment env;
        int loads = 0;
        LoadMoreFooter footer([&] { ++loads; });
        QCOMPARE(footer.state(), LoadMoreFooter::State::Idle);
        footer.beginRefreshing();
        footer.beginRefreshing();
        QCOMPARE(loads, 1);
        QVERIFY(footer.isRefreshing());
        footer.endRefreshing();
        QCOMPARE(footer.state(), LoadMoreFooter::State::Idle);

        // Ending with no more data sets a sticky state: begin does nothing, and a plain
        // endRefreshing keeps it until resetNoMoreData.
        footer.endRefreshingWithNoMoreData();
        QCOMPARE(footer.state(), LoadMoreFooter::State::NoMoreData);
        QCOMPARE(footer.stateLabel()->text(), footer.title(LoadMoreFooter::State::NoMoreData));
        footer.beginRefreshing(); // nothing more to load
        footer.endRefreshing();   // the end of some other load keeps "no more"
        QCOMPARE(loads, 1);
        QCOMPARE(footer.state(), LoadMoreFooter::State::NoMoreData);
        footer.resetNoMoreData();
        QCOMPARE(footer.state(), LoadMoreFooter::State::Idle);
        footer.beginRefreshing();
        QCOMPARE(loads, 2);
    }

    void pullingUpPastTheEndLoadsMoreAndSpringsBack()
    {
        TestEnvironment env;
        Fixture f; // 30 rows of 44: 1320 high
        // 30 rows of 44 px are 1320 high, so the last scroll position in a 667-high view is 653.
        const double end = 1320 - 667.0;
        f.table->setContentOffset(QPointF(0, end));
        QCOMPARE(f.offset(), end); // the footer stays below the screen until pulled
        QCOMPARE(f.footer->y(), 667);

        // A 40 px pull-up is too short; the 150 px one passes the footer, which is then held in
        // view by its own height.
        Gesture::drag(f.viewport(), QPoint(150, 600), QPoint(150, 560)); // not far enough
        QCOMPARE(f.screen.loadMores, 0);
        QCOMPARE(f.offset(), end);

        Gesture::drag(f.viewport(), QPoint(150, 600), QPoint(150, 450));
        QCOMPARE(f.screen.loadMores, 1);
        QVERIFY(f.footer->isRefreshing());
        QCOMPARE(f.offset(), end + LoadMoreFooter::kHeight); // held in view while loading
        // geometry().bottom() is the last pixel row, so 666 means the footer's lower edge meets
        // the bottom of the 667-high view.
        QCOMPARE(f.footer->geometry().bottom(), 666);

        f.rows.rows = 45;
        f.table->reloadData();
        f.footer->endRefreshing();
        QCOMPARE(f.offset(), end + LoadMoreFooter::kHeight); // the new rows fill the place
        f.rows.rows = 45;
        f.table->setContentOffset(QPointF(0, 45 * 44 - 667.0));
        Gesture::drag(f.viewport(), QPoint(150, 600), QPoint(150, 450));
        QCOMPARE(f.screen.loadMores, 2);
        // With no new rows the held space is released, back to 45*44-667 = 1313.
        f.footer->endRefreshing(); // nothing came: springs back to the last row
        QCOMPARE(f.offset(), 45 * 44 - 667.0);
    }

    void theWheelPullsAtEitherEnd()
    {
        TestEnvironment env;
        Fixture f;
        // One notch at the top is absorbed; only the second overscroll counts as a pull.
        wheel(f.viewport(), 120); // at the top already: one notch is not a pull
        QCOMPARE(f.screen.refreshes, 0);
        wheel(f.viewport(), 120);
        QCOMPARE(f.screen.refreshes, 1);
        f.header->endRefreshing();

        f.table->setContentOffset(QPointF(0, f.table->maximumContentOffset()));
        wheel(f.viewport(), -120);
        wheel(f.viewport(), -120);
        QCOMPARE(f.screen.loadMores, 1);
    }

    void anAutomaticFooterLoadsWhenScrolledIntoView()
    {
        TestEnvironment env;
        Fixture f;
        f.footer->setTrigger(LoadMoreFooter::Trigger::Automatic);
        // An automatic footer adds its height to the content even before it is reached.
        QCOMPARE(f.table->contentHeight(), 1320.0 + LoadMoreFooter::kHeight);
        // Moving there from code does not count as arriving, so nothing loads.
        f.table->setContentOffset(QPointF(0, f.table->maximumContentOffset())); // from code: no load
        QCOMPARE(f.screen.loadMores, 0);
        f.table->setContentOffset(QPointF(0, 500));
        for (int i = 0; i < 10 && f.screen.loadMores == 0; ++i)
            wheel(f.viewport(), -120);
        QCOMPARE(f.screen.loadMores, 1);
        wheel(f.viewport(), -120);
        QCOMPARE(f.screen.loadMores, 1); // once per arrival
        f.footer->endRefreshing();
        f.footer->endRefreshingWithNoMoreData();
        wheel(f.viewport(), 120);
        wheel(f.viewport(), -120);
        // After no more data, leaving the end and coming back starts nothing.
        QCOMPARE(f.screen.loadMores, 1);
    }

    void tappingTheFooterLoadsMore()
    {
        TestEnvironment env;
        Fixture f(5); // short list: an automatic footer shows under the rows
        f.footer->setTrigger(LoadMoreFooter::Trigger::Automatic);
        // Five rows fill 220 px, so the footer sits right under them and a tap 20 px lower lands
        // inside it.
        QCOMPARE(f.footer->y(), 5 * 44);
        Gesture::tap(f.viewport(), QPoint(150, 5 * 44 + 20));
        QCOMPARE(f.screen.loadMores, 1);
    }

    void aHiddenFooterTakesNoSpaceAndNeverLoads()
    {
        TestEnvironment env;
        Fixture f;
        f.footer->setTrigger(LoadMoreFooter::Trigger::Automatic);
        f.footer->setHidden(true);
        QCOMPARE(f.table->contentHeight(), 1320.0);
        f.table->setContentOffset(QPointF(0, 500));
        for (int i = 0; i < 20; ++i)
            wheel(f.viewport(), -120);
        Gesture::drag(f.viewport(), QPoint(150, 600), QPoint(150, 400));
        QCOMPARE(f.screen.loadMores, 0);
        // A hidden footer adds no height, so neither the wheel nor the drag can move past 1320-667
        // = 653.
        QCOMPARE(f.offset(), 1320 - 667.0);
        f.footer->setHidden(false);
        QCOMPARE(f.table->contentHeight(), 1320.0 + LoadMoreFooter::kHeight);
    }

    void theEmptyPlaceholderShowsWhileThereAreNoRowsAndStillPulls()
    {
        TestEnvironment env;
        Fixture f(0);
        QImage image(60, 40, QImage::Format_ARGB32);
        image.fill(Qt::gray);
        f.table->setEmptyPlaceholder(image, QStringLiteral("您的分享还空着"));
        EmptyPlaceholder *placeholder = f.table->emptyPlaceholder();
        QVERIFY(f.table->isEmptyPlaceholderShown());
        QCOMPARE(placeholder->titleLabel()->text(), QStringLiteral("您的分享还空着"));
        QCOMPARE(placeholder->titleLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(placeholder->titleLabel()->font().pixelSize(), 15);
        // The centre of a 667-high list is 333, with two pixels allowed for rounding.
        QVERIFY(qAbs(placeholder->geometry().center().y() - 333) <= 2); // centred in the list
        QCOMPARE(f.footer->height(), 0); // no load-more under nothing

        // Pulling the empty list down (starting on the placeholder) refreshes it.
        Gesture::drag(f.viewport(), placeholder->geometry().center(),
                      placeholder->geometry().center() + QPoint(0, 200));
        // The drag starts on the placeholder and still reaches the table's pull-to-refresh.
        QCOMPARE(f.screen.refreshes, 1);

        f.rows.rows = 3;
        f.table->reloadData();
        QVERIFY(!f.table->isEmptyPlaceholderShown());
        f.header->endRefreshing();
        f.rows.rows = 0;
        f.table->reloadData();
        // The placeholder follows the row count on each reload: 3 rows hide it, and 0 rows show it
        // again.
        QVERIFY(f.table->isEmptyPlaceholderShown());

        f.table->setEmptyPlaceholderAllowsScroll(false);
        Gesture::drag(f.viewport(), QPoint(150, 100), QPoint(150, 300));
        QCOMPARE(f.screen.refreshes, 1);
        // With scrolling turned off on the placeholder, the same pull neither moves the list nor
        // refreshes it.
        QCOMPARE(f.offset(), 0.0);
    }

    void headerLabelsCanBeHidden()
    {
        TestEnvironment env;
        RefreshHeader header;
        header.resize(375, RefreshHeader::kHeight);
        // A hidden state label still takes a title set for the current state.
        header.setLastUpdatedTimeLabelHidden(true);
        header.setStateLabelHidden(true);
        QVERIFY(header.stateLabel()->isHidden());
        QVERIFY(header.lastUpdatedTimeLabel()->isHidden());
        header.setTitle(QStringLiteral("拉"), RefreshHeader::State::Idle);
        QCOMPARE(header.stateLabel()->text(), QStringLiteral("拉"));
    }
};

REGISTER_TEST(RefreshControlTest);
#include "RefreshControlTest.moc"
