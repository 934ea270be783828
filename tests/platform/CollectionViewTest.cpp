/*
 * Checks CollectionView's grid layout and PagingView's paging. Items is the data source and
 * delegate for both: counts gives the sections and their item counts, and its first entry is also
 * the page count. Cells are dequeued and labelled with their position, and selection callbacks are
 * recorded in lists. makeGrid configures, shows and loads a grid. Tests then compare frames,
 * visible cells, cell creation counts and selections against numbers worked out from item sizes
 * and spacing. ItemCell::created is reset before every test, so creation counts measure reuse.
 */
#include "TableViewTestSupport.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/CollectionView.h"
#include "platform/PagingView.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

class ItemCell : public CollectionViewCell
{
    Q_OBJECT
public:
    // Counts every ItemCell built; a low count after much scrolling shows that cells are reused
    // rather than created.
    inline static int created = 0;
    explicit ItemCell(const QString &identifier) : CollectionViewCell(identifier)
    {
        ++created;
        label = new QLabel(contentView());
    }
    QLabel *label;
};

class Items final : public QObject,
                    public CollectionViewDataSource,
                    public CollectionViewDelegate,
                    public PagingViewDataSource
{
public:
    // One entry per section; the default is a single section of 1000 items, and tests replace it
    // before the view loads data.
    QList<qint64> counts{1000};
    QList<IndexPath> selected;
    QList<IndexPath> deselected;

    qint64 numberOfSectionsInCollectionView(CollectionView *) override { return counts.size(); }
    qint64 numberOfItemsInSection(CollectionView *, qint64 section) override { return counts.at(section); }
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *view, const IndexPath &ip) override
    {
        // The "section-item" label lets tests check that a reused cell was refilled for its new
        // position.
        auto *cell = view->dequeueReusableCell<ItemCell>(QStringLiteral("item"), ip);
        cell->label->setText(QStringLiteral("%1-%2").arg(ip.section).arg(ip.item()));
        return cell;
    }
    void didSelectItemAtIndexPath(CollectionView *, const IndexPath &ip) override { selected << ip; }
    void didDeselectItemAtIndexPath(CollectionView *, const IndexPath &ip) override { deselected << ip; }

    // Pages come from the first section's count only.
    qint64 numberOfPagesInPagingView(PagingView *) override { return counts.first(); }
    CollectionViewCell *cellForPageAtIndex(PagingView *view, qint64 page) override
    {
        // The cast holds because "page" is registered to ItemCell before the data source is used.
        auto *cell = static_cast<ItemCell *>(view->dequeueReusableCellWithReuseIdentifier(QStringLiteral("page"), page));
        cell->label->setText(QString::number(page));
        return cell;
    }
};

template <class View>
void showAt(View *view, QSize size)
{
    view->resize(size);
    view->show();
    // Only warns, so the test goes on and fails on its own checks if the window never appears.
    if (!QTest::qWaitForWindowExposed(view))
        qWarning("window not exposed");
}

std::unique_ptr<CollectionView> makeGrid(Items &items, QSizeF itemSize, double interitem, double line,
                                         QMarginsF insets = {}, int width = 375)
{
    auto grid = std::make_unique<CollectionView>();
    grid->registerClass<ItemCell>(QStringLiteral("item"));
    grid->setItemSize(itemSize);
    grid->setMinimumInteritemSpacing(interitem);
    grid->setMinimumLineSpacing(line);
    grid->setSectionInset(insets);
    grid->setDataSource(&items);
    grid->setDelegate(&items);
    // Shown at its final size before reloadData, so the first load lays out against the real width
    // and the 667-point height.
    showAt(grid.get(), QSize(width, 667));
    grid->reloadData();
    return grid;
}

} // namespace

class CollectionViewTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QTest runs init before every test function.
    void init() { ItemCell::created = 0; }

    void gridLayout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QSizeF>("itemSize");
        QTest::addColumn<double>("interitem");
        QTest::addColumn<double>("line");
        QTest::addColumn<QMarginsF>("insets");
        QTest::addColumn<int>("columns");
        QTest::addColumn<qint64>("item");
        QTest::addColumn<QRectF>("frame");
        // A width of 375 fits 4 columns of 80 with at least 10 between (4*80 + 3*10 = 350). The
        // spare 55 is shared over 3 gaps, so item 5 (row 1, column 1) sits at x = 80 + 55/3 and y
        // = 80 + 10.
        QTest::newRow("spare width spread between columns")
            << 375 << QSizeF(80, 80) << 10.0 << 10.0 << QMarginsF() << 4 << qint64(5)
            << QRectF(80 + 55.0 / 3, 90, 80, 80);
        const double s = (345 - 6) / 7.0; // a month calendar: seven days that fit exactly
        // Seven columns fill the width exactly, since 7*s + 6*1 = 345; item 13 (row 1, column 6)
        // lands at x = 6*(s+1) and y = s + 2.
        QTest::newRow("exact fit") << 345 << QSizeF(s, s) << 1.0 << 2.0 << QMarginsF() << 7 << qint64(13)
                                   << QRectF(6 * (s + 1), s + 2, s, s);
        // A 300-wide item leaves 75 spare, split evenly to x = 37.5; item 2 is in row 2, so y =
        // 2*100 with no line spacing.
        QTest::newRow("one column is centred") << 375 << QSizeF(300, 100) << 10.0 << 0.0 << QMarginsF() << 1
                                               << qint64(2) << QRectF(37.5, 200, 300, 100);
        // The insets leave 355 of 375, which still fits 4 columns of 70; item 4 starts row 1 at
        // the left inset, 20 + 70 + 5 down.
        QTest::newRow("insets") << 375 << QSizeF(70, 70) << 5.0 << 5.0 << QMarginsF(10, 20, 10, 0) << 4
                                << qint64(4) << QRectF(10, 20 + 75, 70, 70);
    }
    void gridLayout()
    {
        QFETCH(int, width);
        QFETCH(QSizeF, itemSize);
        QFETCH(double, interitem);
        QFETCH(double, line);
        QFETCH(QMarginsF, insets);
        QFETCH(int, columns);
        QFETCH(qint64, item);
        QFETCH(QRectF, frame);
        TestEnvironment env;
        Items items;
        items.counts = {30};
        auto grid = makeGrid(items, itemSize, interitem, line, insets, width);
        QCOMPARE(grid->numberOfColumns(), columns);
        const IndexPath path = IndexPath::indexPathForItem(item, 0);
        const QRectF got = grid->frameForItemAtIndexPath(path);
        // Position is compared with a tolerance because fractional spacing such as 55/3 is not
        // exact in floating point.
        QVERIFY2(qAbs(got.x() - frame.x()) < 1e-6 && qAbs(got.y() - frame.y()) < 1e-6 && got.size() == frame.size(),
                 qPrintable(QStringLiteral("%1,%2").arg(got.x()).arg(got.y())));
        QCOMPARE(grid->indexPathForItemAtPoint(got.center()), path);
        // Rounds up: 30 items in 4 columns make 8 rows, so with 80-high items, 10 spacing and no
        // insets the content height is 8*80 + 7*10 = 710.
        const qint64 rows = (30 + columns - 1) / columns;
        QCOMPARE(grid->contentHeight(), insets.top() + rows * itemSize.height() + (rows - 1) * line + insets.bottom());
        // Only on-screen items have a cell, and its geometry is the frame rounded to integers.
        if (CollectionViewCell *cell = grid->cellForItemAtIndexPath(path))
            QCOMPARE(cell->geometry(), got.toRect());
    }

    void onlyVisibleItemsHaveCellsAndAreReused()
    {
        TestEnvironment env;
        Items items;
        items.counts = {1000, 7};
        auto grid = makeGrid(items, QSizeF(80, 80), 10, 10);
        QCOMPARE(grid->indexPathsForVisibleItems().size(), 8 * 4); // rows at 0, 90, ..., 630
        // Before any scrolling, exactly one cell has been built per visible item.
        QCOMPARE(ItemCell::created, 32);
        // Jumping to far offsets, including into the second section, must recycle cells: at most
        // one extra row of 4 is allowed in total.
        for (double offset : {300.0, 4000.0, 12345.0, 22400.0})
            grid->setContentOffset(QPointF(0, offset));
        grid->setContentOffset(QPointF(0, grid->maximumContentOffset()));
        QVERIFY(ItemCell::created <= 9 * 4);
        const QList<IndexPath> paths = grid->indexPathsForVisibleItems();
        // The last visible item is the second section's last one, item 6, so the two sections are
        // laid out one after the other.
        QCOMPARE(paths.last(), IndexPath::indexPathForItem(6, 1));
        for (const IndexPath &path : paths) {
            auto *cell = qobject_cast<ItemCell *>(grid->cellForItemAtIndexPath(path));
            QCOMPARE(cell->label->text(), QStringLiteral("%1-%2").arg(path.section).arg(path.item()));
        }
        // Item 0 has scrolled off, so it has no cell.
        QVERIFY(grid->cellForItemAtIndexPath(IndexPath::indexPathForItem(0, 0)) == nullptr);
    }

    void tappingSelectsItems()
    {
        TestEnvironment env;
        Items items;
        items.counts = {20};
        auto grid = makeGrid(items, QSizeF(80, 80), 10, 10);
        Gesture::tap(grid->viewport(), QPoint(40, 130)); // item 4
        QCOMPARE(items.selected, QList<IndexPath>{IndexPath::indexPathForItem(4, 0)});
        QVERIFY(grid->cellForItemAtIndexPath(IndexPath::indexPathForItem(4, 0))->isSelected());
        // With single selection, tapping item 0 deselects item 4 and reports that through
        // didDeselectItemAtIndexPath.
        Gesture::tap(grid->viewport(), QPoint(40, 40));
        QCOMPARE(items.deselected, QList<IndexPath>{IndexPath::indexPathForItem(4, 0)});
        QCOMPARE(grid->indexPathsForSelectedItems(), QList<IndexPath>{IndexPath::indexPathForItem(0, 0)});

        grid->setAllowsMultipleSelection(true);
        Gesture::tap(grid->viewport(), QPoint(40, 130));
        QCOMPARE(grid->indexPathsForSelectedItems().size(), 2);
        Gesture::tap(grid->viewport(), QPoint(40, 130)); // again: deselects
        QCOMPARE(grid->indexPathsForSelectedItems(), QList<IndexPath>{IndexPath::indexPathForItem(0, 0)});

        // With 4 columns, item 1 starts at about 98.3, so x 85 hits no item and the selection
        // count stays at the earlier 3.
        Gesture::tap(grid->viewport(), QPoint(85, 40)); // the gap between two items
        QCOMPARE(items.selected.size(), 3);
    }

    void pagesSnapAndReportTheCurrentPage()
    {
        TestEnvironment env;
        Items items;
        items.counts = {5};
        PagingView pages;
        pages.registerClass<ItemCell>(QStringLiteral("page"));
        pages.setDataSource(&items);
        showAt(&pages, QSize(395, 667)); // pages 20 points wider than the screen
        pages.reloadData();
        QSignalSpy changed(&pages, &PagingView::currentPageChanged);
        QCOMPARE(pages.visiblePages(), QList<qint64>{0});

        // A 190-point drag is under half of 395 (197.5), so page 0 stays current even though page
        // 1 is partly visible.
        QWidget *held = Gesture::dragAndHold(&pages, QPoint(300, 300), QPoint(300 - 190, 300));
        QCOMPARE(pages.currentPage(), qint64(0)); // not yet half a page
        QCOMPARE(pages.visiblePages(), (QList<qint64>{0, 1}));
        // Moving to 200 crosses the half-page mark, so the current page changes and
        // currentPageChanged fires once while the drag is still held.
        Gesture::send(&pages, held, QEvent::MouseMove, QPoint(300 - 200, 300), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(pages.currentPage(), qint64(1)); // past half of 395
        QCOMPARE(changed.size(), 1);
        // Release snaps to page 1's offset, and only that page is left visible.
        Gesture::release(&pages, held, QPoint(100, 300));
        QCOMPARE(pages.contentOffset(), 395.0);
        QCOMPARE(pages.visiblePages(), QList<qint64>{1});

        Gesture::drag(&pages, QPoint(100, 300), QPoint(200, 300)); // a fifth of a page back turns it
        QCOMPARE(pages.currentPage(), qint64(0));
        Gesture::drag(&pages, QPoint(300, 300), QPoint(270, 300)); // a small drag springs back
        QCOMPARE(pages.contentOffset(), 0.0);
        Gesture::drag(&pages, QPoint(100, 300), QPoint(300, 300)); // nothing before the first page
        QCOMPARE(pages.contentOffset(), 0.0);

        pages.scrollToPage(4);
        // Four pages of 395 points each.
        QCOMPARE(pages.contentOffset(), 4 * 395.0);
        QCOMPARE(changed.last().first().toLongLong(), qint64(4));
        auto *cell = qobject_cast<ItemCell *>(pages.cellForPage(4));
        QVERIFY(cell);
        QCOMPARE(cell->label->text(), QStringLiteral("4"));
        // At most two cells are ever built across all these moves, so PagingView has to recycle
        // them.
        QVERIFY(ItemCell::created <= 2);

        QSignalSpy tapped(&pages, &PagingView::didTapPage);
        Gesture::tap(&pages, QPoint(200, 300));
        QCOMPARE(tapped.size(), 1);
        QCOMPARE(tapped.first().first().toLongLong(), qint64(4));
    }
};

REGISTER_TEST(CollectionViewTest);
#include "CollectionViewTest.moc"
