/*
 * Tests TableView's row recycling, layout and touch handling against Rows, an object that is both
 * data source and delegate. Tests swap its fields to change text, badges, heights, headers and
 * which rows refuse touches, and read its counters to see what the table asked for. makeTable
 * registers LabelCell under "cell" and WrappingCell under "wrap", shows a 375 by 667 table with
 * the given row height and reloads it. verifyVisibleRows checks that each visible path has its own
 * unhidden cell showing that row's text at the row's place. LabelCell counts constructions in a
 * static counter that init resets, so tests can bound how many cells ever existed.
 */
#include "TableViewTestSupport.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/TableView.h"

#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {

// A row that counts how many of its kind exist and how often it was reused.
class LabelCell : public TableViewCell
{
    Q_OBJECT
public:
    // Shared by every LabelCell and reset before each test, so it counts the cells built during
    // that test alone.
    inline static int created = 0;

    explicit LabelCell(const QString &identifier) : TableViewCell(identifier)
    {
        ++created;
        label = new QLabel(contentView());
        label->setGeometry(15, 0, 200, 30);
        // The badge starts hidden, so a reused cell shows the right badge only when the data
        // source sets it both ways.
        badge = new QLabel(QStringLiteral("new"), contentView());
        badge->setGeometry(300, 0, 40, 30);
        badge->hide();
    }
    // Calls the base first, then counts; a test reads reuses to see that one particular cell went
    // through reuse exactly once.
    void prepareForReuse() override
    {
        TableViewCell::prepareForReuse();
        ++reuses;
    }

    QLabel *label;
    QLabel *badge;
    int reuses = 0;
};

// A row whose height follows its word-wrapped text.
class WrappingCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit WrappingCell(const QString &identifier) : TableViewCell(identifier)
    {
        // A layout in the content view with a word-wrapping label, so the measured height grows
        // with the text at a given width.
        auto *layout = new QVBoxLayout(contentView());
        layout->setContentsMargins(15, 10, 15, 10);
        label = new QLabel(contentView());
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    QLabel *label;
};

class Rows final : public QObject, public TableViewDataSource, public TableViewDelegate
{
public:
    // One entry per section giving its row count; the default is one section of 100 rows.
    QList<qint64> rows{100};
    QString identifier = QStringLiteral("cell");
    // The default text is "section-row", e.g. section 0, row 7 shows "0-7".
    std::function<QString(const IndexPath &)> text = [](const IndexPath &ip) {
        return QStringLiteral("%1-%2").arg(ip.section).arg(ip.row);
    };
    std::function<bool(const IndexPath &)> badged = [](const IndexPath &) { return false; };
    std::function<double(const IndexPath &)> height;     // unset: the table's rowHeight
    std::function<double(qint64)> headerHeight;           // unset: the table's default
    std::function<QWidget *(qint64)> headerView;
    QStringList headerTitles;
    QStringList indexTitles;
    QSet<IndexPath> refusing; // rows whose cells refuse touches
    // Tests zero these counters after makeTable, so that they count only the requests made by a
    // later step.
    int cellRequests = 0;
    int heightRequests = 0;
    QList<IndexPath> selected;
    QList<IndexPath> deselected;

    qint64 numberOfSectionsInTableView(TableView *) override { return rows.size(); }
    qint64 numberOfRowsInSection(TableView *, qint64 section) override { return rows.at(section); }
    // Dequeues with the current identifier and fills whichever cell class comes back. The badge is
    // set on or off for every row, so a reused cell never keeps a previous row's badge.
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &ip) override
    {
        ++cellRequests;
        TableViewCell *cell = table->dequeueReusableCellWithIdentifier(identifier, ip);
        if (auto *labelCell = qobject_cast<LabelCell *>(cell)) {
            labelCell->label->setText(text(ip));
            labelCell->badge->setVisible(badged(ip)); // filled in full, the badge included
        } else if (auto *wrapping = qobject_cast<WrappingCell *>(cell)) {
            wrapping->label->setText(text(ip));
        }
        // Set on every cell, reused ones too, so a cell once in refusing does not keep refusing
        // touches at a row that is not.
        cell->setUserInteractionEnabled(!refusing.contains(ip));
        return cell;
    }
    QString titleForHeaderInSection(TableView *, qint64 section) override
    {
        // Sections beyond headerTitles, or given an empty entry, get an empty title.
        return section < headerTitles.size() ? headerTitles.at(section) : QString();
    }
    QStringList sectionIndexTitlesForTableView(TableView *) override { return indexTitles; }

    double heightForRowAtIndexPath(TableView *table, const IndexPath &ip) override
    {
        ++heightRequests;
        // Counts every call, even when it defers to the base delegate; the height-request test
        // relies on this count.
        return height ? height(ip) : TableViewDelegate::heightForRowAtIndexPath(table, ip);
    }
    double heightForHeaderInSection(TableView *table, qint64 section) override
    {
        return headerHeight ? headerHeight(section) : TableViewDelegate::heightForHeaderInSection(table, section);
    }
    QWidget *viewForHeaderInSection(TableView *, qint64 section) override
    {
        return headerView ? headerView(section) : nullptr;
    }
    void didSelectRowAtIndexPath(TableView *, const IndexPath &ip) override { selected << ip; }
    void didDeselectRowAtIndexPath(TableView *, const IndexPath &ip) override { deselected << ip; }
};

// The window is shown and exposed before reloadData, so the first layout uses the 375 by 667 size.
// A failed exposure only warns.
std::unique_ptr<TableView> makeTable(Rows &rows, double rowHeight = 90,
                                     TableView::Style style = TableView::Style::Plain)
{
    auto table = std::make_unique<TableView>(style);
    table->registerClass<LabelCell>(QStringLiteral("cell"));
    table->registerClass<WrappingCell>(QStringLiteral("wrap"));
    table->setRowHeight(rowHeight);
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    table->resize(375, 667);
    table->show();
    if (!QTest::qWaitForWindowExposed(table.get()))
        qWarning("table window not exposed");
    table->reloadData();
    return table;
}

QString shownText(TableViewCell *cell)
{
    // Cells of any other class give an empty string.
    if (auto *labelCell = qobject_cast<LabelCell *>(cell))
        return labelCell->label->text();
    if (auto *wrapping = qobject_cast<WrappingCell *>(cell))
        return wrapping->label->text();
    return {};
}

// Every visible row has its own cell, showing that row, where the row is.
void verifyVisibleRows(TableView *table, Rows &rows)
{
    const QList<IndexPath> paths = table->indexPathsForVisibleRows();
    const QList<TableViewCell *> cells = table->visibleCells();
    QCOMPARE(cells.size(), paths.size());
    QSet<TableViewCell *> distinct(cells.cbegin(), cells.cend());
    // Equal sizes mean no cell is used for two rows at once.
    QCOMPARE(distinct.size(), cells.size());
    const double top = table->contentOffset().y();
    for (int i = 0; i < paths.size(); ++i) {
        TableViewCell *cell = cells.at(i);
        QCOMPARE(shownText(cell), rows.text(paths.at(i)));
        QVERIFY(!cell->isHidden());
        const QRectF rect = table->rectForRowAtIndexPath(paths.at(i));
        // A cell sits at its row's content top less the content offset, rounded; a row at 990 with
        // offset 900 sits at y 90.
        QCOMPARE(cell->y(), qRound(rect.top() - top));
        if (auto *labelCell = qobject_cast<LabelCell *>(cell))
            QCOMPARE(labelCell->badge->isVisibleTo(cell), rows.badged(paths.at(i)));
    }
}

} // namespace

class TableViewTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { LabelCell::created = 0; }

    void cellsExistOnlyForVisibleRowsAndAreReused_data()
    {
        QTest::addColumn<qint64>("rowCount");
        QTest::addColumn<double>("rowHeight");
        QTest::addColumn<int>("atRest");    // rows on screen at offset 0
        QTest::addColumn<int>("mostShown"); // rows a misaligned offset can show
        // At 90 per row, 667 / 90 is about 7.4, so 8 rows show at offset 0, and an offset cutting
        // the top row can show part of a ninth. At 44, 667 / 44 is about 15.2, giving 16 and 17.
        QTest::newRow("100 rows of 90") << qint64(100) << 90.0 << 8 << 9;
        QTest::newRow("10000 rows of 90") << qint64(10000) << 90.0 << 8 << 9;
        QTest::newRow("10000 rows of 44") << qint64(10000) << 44.0 << 16 << 17;
    }
    void cellsExistOnlyForVisibleRowsAndAreReused()
    {
        QFETCH(qint64, rowCount);
        QFETCH(double, rowHeight);
        QFETCH(int, atRest);
        QFETCH(int, mostShown);
        TestEnvironment env;
        Rows rows;
        rows.rows = {rowCount};
        auto table = makeTable(rows, rowHeight);

        QCOMPARE(table->indexPathsForVisibleRows().size(), atRest);
        // The first load builds exactly one cell per visible row.
        QCOMPARE(LabelCell::created, atRest);
        QCOMPARE(table->indexPathsForVisibleRows().first(), IndexPath::indexPathForRow(0, 0));
        verifyVisibleRows(table.get(), rows);

        // Down screen by screen, with offsets that cut rows in half, then far away.
        for (double offset : {333.0, 700.0, 1045.0, 1500.0, 3001.0, 3002.5, 4000.0})
            table->setContentOffset(QPointF(0, offset));
        // The largest offset brings the last row on screen.
        table->setContentOffset(QPointF(0, table->maximumContentOffset()));
        verifyVisibleRows(table.get(), rows);
        QCOMPARE(table->indexPathsForVisibleRows().last(), IndexPath::indexPathForRow(rowCount - 1, 0));
        // However many rows were scrolled past, no more cells were built than fit on screen at
        // once.
        QVERIFY2(LabelCell::created <= mostShown, qPrintable(QString::number(LabelCell::created)));
        // The table returns a cell only for a visible row; row 0 is far off screen here.
        QVERIFY(table->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0)) == nullptr);

        table->setContentOffset(QPointF(0, 0));
        verifyVisibleRows(table.get(), rows);
        QVERIFY(LabelCell::created <= mostShown);
        QVERIFY(table->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0)) != nullptr);
    }

    void aReusedCellIsFilledAgainForItsNewRow()
    {
        TestEnvironment env;
        Rows rows;
        rows.rows = {200};
        // Every third row is badged, so reuse passes cells between badged and unbadged rows.
        rows.badged = [](const IndexPath &ip) { return ip.row % 3 == 0; };
        auto table = makeTable(rows);
        auto *first = qobject_cast<LabelCell *>(table->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0)));
        QVERIFY(first);
        // Selection is set on the cell itself; reuse must clear it.
        first->setSelected(true);
        const int reusesBefore = first->reuses;

        // Scroll so row 0 leaves: its cell comes back for a later row, cleared first.
        table->setContentOffset(QPointF(0, 90 * 10));
        const std::optional<IndexPath> reusedAt = table->indexPathForCell(first);
        QVERIFY(reusedAt.has_value());
        QVERIFY(reusedAt->row >= 10);
        QCOMPARE(first->reuses, reusesBefore + 1);
        QVERIFY(!first->isSelected());
        verifyVisibleRows(table.get(), rows);

        // New content for the same rows: a reload fills the same cells again.
        rows.text = [](const IndexPath &ip) { return QStringLiteral("changed %1").arg(ip.row); };
        rows.badged = [](const IndexPath &ip) { return ip.row % 2 == 0; };
        const int before = LabelCell::created;
        table->reloadData();
        verifyVisibleRows(table.get(), rows);
        // A reload refills the visible cells in place and builds none.
        QCOMPARE(LabelCell::created, before);
    }

    void reloadingRowsAsksOnlyForThoseRows()
    {
        TestEnvironment env;
        Rows rows;
        rows.rows = {50};
        auto table = makeTable(rows);
        rows.cellRequests = 0;
        // Only row 2's text changes visibly; the new function would show row 1 as "1" if it were
        // asked again.
        rows.text = [](const IndexPath &ip) { return ip.row == 2 ? QStringLiteral("two") : QString::number(ip.row); };
        table->reloadRowsAtIndexPaths({IndexPath::indexPathForRow(2, 0), IndexPath::indexPathForRow(40, 0)});
        // At 90 per row, row 40 starts at 3600, far below the 667 screen, so it is not fetched.
        QCOMPARE(rows.cellRequests, 1); // row 40 is not on screen
        QCOMPARE(shownText(table->cellForRowAtIndexPath(IndexPath::indexPathForRow(2, 0))), QStringLiteral("two"));
        // Row 1 still shows the old "0-1", so it was not refilled.
        QCOMPARE(shownText(table->cellForRowAtIndexPath(IndexPath::indexPathForRow(1, 0))), QStringLiteral("0-1"));
    }

    void rowHeights_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("fixed") << QStringLiteral("fixed");
        QTest::newRow("per row") << QStringLiteral("per row");
        QTest::newRow("automatic") << QStringLiteral("automatic");
    }
    void rowHeights()
    {
        QFETCH(QString, kind);
        TestEnvironment env;
        Rows rows;
        rows.rows = {40};
        double rowHeight = 60;
        if (kind == QLatin1String("per row")) {
            // Heights cycle 30, 40, 50, 60 by row.
            rows.height = [](const IndexPath &ip) { return 30.0 + (ip.row % 4) * 10; };
        } else if (kind == QLatin1String("automatic")) {
            rowHeight = TableView::automaticDimension;
            rows.identifier = QStringLiteral("wrap");
            rows.text = [](const IndexPath &ip) {
                // Rows repeat the text 1, 9, 17, 25 or 33 times by row % 5, so wrapped heights
                // differ from row to row.
                return QStringLiteral("第%1行 ").arg(ip.row).repeated(1 + int(ip.row % 5) * 8);
            };
        }
        auto table = makeTable(rows, rowHeight);
        table->setContentOffset(QPointF(0, 250));

        const QList<TableViewCell *> cells = table->visibleCells();
        const QList<IndexPath> paths = table->indexPathsForVisibleRows();
        QVERIFY(cells.size() >= 3);
        for (int i = 0; i < cells.size(); ++i) {
            const int expected = kind == QLatin1String("fixed")     ? 60
                                 : kind == QLatin1String("per row") ? 30 + int(paths.at(i).row % 4) * 10
                                                                    : cells.at(i)->systemLayoutHeightForWidth(375);
            QCOMPARE(cells.at(i)->height(), expected);
            QCOMPARE(qRound(table->rectForRowAtIndexPath(paths.at(i)).height()), expected);
            if (i > 0)
                QCOMPARE(cells.at(i)->y(), cells.at(i - 1)->geometry().bottom() + 1);
        }
        // Cells cover the screen from its top edge to its bottom edge.
        QVERIFY(cells.first()->y() <= 0);
        QVERIFY(cells.last()->geometry().bottom() >= table->viewport()->height() - 1);
        if (kind == QLatin1String("automatic")) {
            // At least two of the first three measured heights differ, so they are not one fixed
            // value.
            QVERIFY(cells.at(0)->height() != cells.at(1)->height() || cells.at(1)->height() != cells.at(2)->height());
            // Measured rows keep their height when they come back.
            const QRectF measured = table->rectForRowAtIndexPath(paths.at(1));
            // Scrolling away and back must reuse the stored measurement, not change it.
            table->setContentOffset(QPointF(0, 0));
            table->setContentOffset(QPointF(0, 250));
            QCOMPARE(table->rectForRowAtIndexPath(paths.at(1)).height(), measured.height());
        }
    }

    // A delegate that leaves row heights to the table is asked for the first row only,
    // however long the list; one that gives heights is asked for every row. Both lay out
    // the same rows in the same places.
    void rowHeightsAreAskedOnlyOfDelegatesThatGiveThem_data()
    {
        QTest::addColumn<QList<qint64>>("sections");
        QTest::newRow("one long section") << QList<qint64>{10000};
        // The second case totals 10003 rows and has empty sections; its fifth section gets an
        // empty title from titleForHeaderInSection.
        QTest::newRow("sections, some empty") << QList<qint64>{0, 4000, 0, 6000, 3};
    }
    void rowHeightsAreAskedOnlyOfDelegatesThatGiveThem()
    {
        QFETCH(QList<qint64>, sections);
        TestEnvironment env;
        qint64 total = 0;
        for (qint64 count : sections)
            total += count;
        const auto titles = QStringList{QStringLiteral("A"), QString(), QStringLiteral("C"), QStringLiteral("D")};

        Rows leaving;
        leaving.rows = sections;
        leaving.headerTitles = titles;
        auto table = makeTable(leaving);
        leaving.heightRequests = 0;
        table->reloadData();
        // A delegate without its own height is asked once, for the first row, however many rows
        // there are.
        QCOMPARE(leaving.heightRequests, 1);
        QCOMPARE(table->numberOfRows(), total);

        Rows giving;
        giving.rows = sections;
        giving.headerTitles = titles;
        giving.height = [](const IndexPath &) { return 90.0; };
        auto reference = makeTable(giving);
        giving.heightRequests = 0;
        reference->reloadData();
        // One call per row, e.g. 10003 for the sectioned case.
        QCOMPARE(giving.heightRequests, int(total));

        // The leaving table falls back to rowHeight 90 and the giving table answers 90, so both
        // layouts must match exactly.
        QCOMPARE(table->contentHeight(), reference->contentHeight());
        for (qint64 s = 0; s < sections.size(); ++s) {
            QCOMPARE(table->rectForHeaderInSection(s), reference->rectForHeaderInSection(s));
            QCOMPARE(table->rectForSection(s), reference->rectForSection(s));
            // The first, middle and last rows of each section; for an empty section these are 0, 0
            // and -1, which the next check skips.
            for (qint64 row : {qint64(0), sections.at(s) / 2, sections.at(s) - 1}) {
                const IndexPath ip{s, row};
                if (row < 0 || row >= sections.at(s))
                    continue;
                QCOMPARE(table->rectForRowAtIndexPath(ip), reference->rectForRowAtIndexPath(ip));
                const QPointF inside = table->rectForRowAtIndexPath(ip).center();
                // The centre of a row's rect must map back to that row.
                QCOMPARE(table->indexPathForRowAtPoint(inside), std::optional<IndexPath>(ip));
            }
        }
        // Deep in the list the rows on screen are the same, in the same places.
        table->setContentOffset(QPointF(0, table->contentHeight() * 0.6));
        reference->setContentOffset(QPointF(0, reference->contentHeight() * 0.6));
        QCOMPARE(table->indexPathsForVisibleRows(), reference->indexPathsForVisibleRows());
        verifyVisibleRows(table.get(), leaving);

        // Once the delegate gives heights, the next reload asks it for every row.
        leaving.height = [](const IndexPath &ip) { return ip.row % 2 ? 50.0 : 70.0; };
        leaving.heightRequests = 0;
        table->reloadData();
        QCOMPARE(leaving.heightRequests, int(total));
        QCOMPARE(table->rectForRowAtIndexPath(IndexPath{sections.size() - 1, 1}).height(), 50.0);
    }

    void sectionsWithHeaderViews()
    {
        TestEnvironment env;
        Rows rows;
        rows.rows = {3, 0, 5};
        // Sections: header 0 to 25 and rows 25 to 175; header 175 to 195 with no rows; header 195
        // to 225 and rows 225 to 475.
        const QList<double> headerHeights{25, 20, 30};
        rows.headerHeight = [&](qint64 s) { return headerHeights.at(s); };
        rows.headerView = [](qint64 s) {
            auto *view = new QLabel(QStringLiteral("header %1").arg(s));
            view->setObjectName(QStringLiteral("header%1").arg(s));
            return view;
        };
        auto table = makeTable(rows, 50);

        QCOMPARE(table->numberOfSections(), qint64(3));
        QCOMPARE(table->numberOfRows(), qint64(8));
        QCOMPARE(table->rectForRowAtIndexPath(IndexPath::indexPathForRow(0, 0)).top(), 25.0);
        QCOMPARE(table->rectForHeaderInSection(1).top(), 175.0);
        // Section 2's row 1 starts one 50 row below 225, at 275.
        QCOMPARE(table->rectForRowAtIndexPath(IndexPath::indexPathForRow(1, 2)).top(), 25 + 150 + 20 + 30 + 50.0);
        QCOMPARE(table->rectForSection(2), QRectF(0, 195, 375, 30 + 250));
        // y 280 lies in 275 to 325, section 2's row 1; y 180 lies in section 1's header.
        QCOMPARE(table->indexPathForRowAtPoint(QPointF(10, 280)), IndexPath::indexPathForRow(1, 2));
        QVERIFY(!table->indexPathForRowAtPoint(QPointF(10, 180)).has_value()); // a header

        QWidget *header1 = table->headerViewForSection(1);
        QVERIFY(header1 && header1->isVisible());
        // With offset 0, the header's widget geometry equals its content rect.
        QCOMPARE(header1->geometry(), QRect(0, 175, 375, 20));
        QVERIFY(table->contentHeight() == 25 + 150 + 20 + 30 + 250);
    }

    void plainHeadersStayPinnedWhileTheirSectionScrolls()
    {
        TestEnvironment env;
        Rows rows;
        // With 25 headers and 50 rows, section 0's rows run from 25 to 525 and section 1's header
        // from 525 to 550.
        rows.rows = {10, 20};
        rows.headerTitles = {QStringLiteral("A"), QStringLiteral("B")};
        rows.headerHeight = [](qint64) { return 25.0; };
        auto table = makeTable(rows, 50);
        QWidget *a = table->headerViewForSection(0);
        QWidget *b = table->headerViewForSection(1);
        QVERIFY(a && b);

        table->setContentOffset(QPointF(0, 100)); // inside section 0
        QCOMPARE(a->y(), 0);
        QVERIFY(a->isVisible());
        table->setContentOffset(QPointF(0, 510)); // section 1's header (at 525) pushes A up
        // At 510, B sits at 15 and pushes A to 15 - 25 = -10.
        QCOMPARE(a->y(), 525 - 25 - 510);
        QCOMPARE(b->y(), 525 - 510);
        table->setContentOffset(QPointF(0, 800));
        // At 800 section 0 is gone; A is hidden and B is pinned at the top.
        QVERIFY(!a->isVisible());
        QCOMPARE(b->y(), 0);
    }

    void groupedTablesKeepHeadersInPlaceWithDefaultGaps()
    {
        TestEnvironment env;
        Rows rows;
        rows.rows = {20, 20};
        rows.headerTitles = {QStringLiteral("一"), QString()};
        auto table = makeTable(rows, 44, TableView::Style::Grouped);
        QCOMPARE(table->style(), TableView::Style::Grouped);
        const double titled = table->rectForHeaderInSection(0).height();
        const double untitled = table->rectForHeaderInSection(1).height();
        QVERIFY(titled > untitled);
        // Even an untitled section has a header of nonzero height in the grouped style.
        QVERIFY(untitled > 0); // grouped sections keep a gap
        table->setContentOffset(QPointF(0, 30));
        QCOMPARE(table->headerViewForSection(0)->y(), -30); // scrolls with its rows
    }

    void tableHeaderAndFooterViews()
    {
        TestEnvironment env;
        Rows rows;
        rows.rows = {5};
        auto table = makeTable(rows, 50);
        auto *header = new QWidget;
        header->setGeometry(0, 0, 375, 140);
        auto *footer = new QWidget;
        footer->resize(375, 1);
        table->setTableHeaderView(header);
        table->setTableFooterView(footer);
        QCOMPARE(table->rectForRowAtIndexPath(IndexPath::indexPathForRow(0, 0)).top(), 140.0);
        // Header 140, five rows of 50 and a footer of 1 give 391; the footer starts at 140 + 250 =
        // 390.
        QCOMPARE(table->contentHeight(), 140 + 250 + 1.0);
        QCOMPARE(footer->y(), 390);
        QCOMPARE(header->parentWidget(), table->viewport());

        // Resizing the header view alone must relayout the rows below it.
        header->resize(375, 100); // the table follows its header view's height
        QCOMPARE(table->rectForRowAtIndexPath(IndexPath::indexPathForRow(0, 0)).top(), 100.0);
        QCOMPARE(table->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0))->y(), 100);
    }

    void tappingARowSelectsIt()
    {
        TestEnvironment env;
        Rows rows;
        rows.rows = {20};
        rows.refusing = {IndexPath::indexPathForRow(4, 0)};
        auto table = makeTable(rows);
        QWidget *viewport = table->viewport();

        // Row 2 spans 180 to 270, and the tap lands at its centre, 225.
        Gesture::tap(viewport, QPoint(100, 2 * 90 + 45));
        QCOMPARE(rows.selected, QList<IndexPath>{IndexPath::indexPathForRow(2, 0)});
        QCOMPARE(table->indexPathForSelectedRow(), IndexPath::indexPathForRow(2, 0));
        QVERIFY(table->cellForRowAtIndexPath(IndexPath::indexPathForRow(2, 0))->isSelected());

        Gesture::tap(viewport, QPoint(100, 3 * 90 + 45));
        // Selecting row 3 deselects row 2; selected now holds rows 2 and 3.
        QCOMPARE(rows.deselected, QList<IndexPath>{IndexPath::indexPathForRow(2, 0)});
        QVERIFY(!table->cellForRowAtIndexPath(IndexPath::indexPathForRow(2, 0))->isSelected());

        Gesture::tap(viewport, QPoint(100, 4 * 90 + 45)); // its cell refuses touches
        // No new selection: the cell at row 4 refuses touches.
        QCOMPARE(rows.selected.size(), 2);

        Gesture::drag(viewport, QPoint(100, 400), QPoint(100, 300)); // a drag is no tap
        QCOMPARE(rows.selected.size(), 2);
        // The drag moves the content by 100 and selects nothing.
        QCOMPARE(table->contentOffset().y(), 100.0);

        table->setAllowsSelection(false);
        Gesture::tap(viewport, QPoint(100, 45));
        QCOMPARE(rows.selected.size(), 2);
    }

    void scrollToRow_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<qint64>("row");
        QTest::addColumn<double>("startOffset");
        QTest::addColumn<double>("expected");
        const auto pos = [](TableView::ScrollPosition p) { return int(p); };
        // Row 20 spans 1800 to 1890 with 100 rows of 90 on a 667 screen; Middle centres 1845,
        // giving 1511.5, and Bottom aligns 1890 with the screen's bottom, giving 1223.
        QTest::newRow("top") << pos(TableView::ScrollPosition::Top) << qint64(20) << 0.0 << 1800.0;
        QTest::newRow("middle") << pos(TableView::ScrollPosition::Middle) << qint64(20) << 0.0 << 1845 - 333.5;
        QTest::newRow("bottom") << pos(TableView::ScrollPosition::Bottom) << qint64(20) << 0.0 << 1890 - 667.0;
        // None scrolls only as far as needed: from below it aligns the bottom, from above the top,
        // and leaves 1700 unchanged since 1700 to 2367 already holds the row.
        QTest::newRow("none, below") << pos(TableView::ScrollPosition::None) << qint64(20) << 0.0 << 1890 - 667.0;
        QTest::newRow("none, above") << pos(TableView::ScrollPosition::None) << qint64(20) << 2500.0 << 1800.0;
        QTest::newRow("none, visible") << pos(TableView::ScrollPosition::None) << qint64(20) << 1700.0 << 1700.0;
        // Row 99 starts at 8910, past the largest offset 9000 - 667 = 8333, so Top clamps there.
        QTest::newRow("top, clamped at the end") << pos(TableView::ScrollPosition::Top) << qint64(99) << 0.0
                                                 << 9000 - 667.0;
    }
    void scrollToRow()
    {
        QFETCH(int, position);
        QFETCH(qint64, row);
        QFETCH(double, startOffset);
        QFETCH(double, expected);
        TestEnvironment env;
        Rows rows;
        auto table = makeTable(rows);
        table->setContentOffset(QPointF(0, startOffset));
        table->scrollToRowAtIndexPath(IndexPath::indexPathForRow(row, 0), TableView::ScrollPosition(position));
        QCOMPARE(table->contentOffset().y(), expected);
        QVERIFY(table->cellForRowAtIndexPath(IndexPath::indexPathForRow(row, 0)) != nullptr);
    }

    void theLetterIndexScrollsToItsSection()
    {
        TestEnvironment env;
        Rows rows;
        rows.rows = {30, 30, 30};
        rows.headerTitles = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
        rows.indexTitles = rows.headerTitles;
        rows.headerHeight = [](qint64) { return 20.0; };
        auto table = makeTable(rows, 45);
        auto *index = table->findChild<QWidget *>(QStringLiteral("sectionIndex"));
        QVERIFY(index && index->isVisible());
        // The index widget is found by its object name and must sit flush with the table's right
        // edge.
        QVERIFY(index->geometry().right() == table->width() - 1);

        const QRect c = index->geometry();
        // The tap goes to the table itself, 20 below the index's centre, and must scroll to
        // section 2's top.
        Gesture::tap(table.get(), QPoint(c.center().x(), c.center().y() + 20)); // below the middle title
        QCOMPARE(table->contentOffset().y(), table->rectForSection(2).top());
    }

    void aDataSourceThatGoesAwayIsForgotten()
    {
        TestEnvironment env;
        // Rows derives from QObject, so destroying it is observable; afterwards the table reports
        // no data source, and a reload gives zero rows and no cells.
        auto rows = std::make_unique<Rows>();
        auto table = makeTable(*rows);
        QVERIFY(table->numberOfRows() == 100);
        rows.reset();
        QVERIFY(table->dataSource() == nullptr);
        table->reloadData();
        QCOMPARE(table->numberOfRows(), qint64(0));
        QVERIFY(table->visibleCells().isEmpty());
    }
};

REGISTER_TEST(TableViewTest);
#include "TableViewTest.moc"
