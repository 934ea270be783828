/*
 * Lays out the items of each section as a grid inside a scroll area and keeps widgets only for the
 * items in view. rebuildModel copies the data source's section and item counts into m_counts.
 * geometry() derives the columns from the viewport width on each call. layoutVisibleContent turns
 * the scroll offset into the set of rows that are needed, recycles the cells that are no longer
 * needed, asks the data source for the missing ones and places them all. Selection is kept as a
 * list of index paths apart from the cells and is copied onto each cell when it is made; counts
 * load lazily on the first show or layout.
 */
#include "CollectionView.h"

#include "UiLogging.h"
#include "VisibleCellHosting.h"

#include <QTimer>
#include <algorithm>
#include <cmath>

// By default the data source has a single section.
qint64 CollectionViewDataSource::numberOfSectionsInCollectionView(CollectionView *)
{
    return 1;
}

// Empty defaults, so a delegate overrides only the callbacks it needs.
void CollectionViewDelegate::willDisplayCell(CollectionView *, CollectionViewCell *, const IndexPath &) {}
void CollectionViewDelegate::didEndDisplayingCell(CollectionView *, CollectionViewCell *, const IndexPath &) {}
void CollectionViewDelegate::didSelectItemAtIndexPath(CollectionView *, const IndexPath &) {}
void CollectionViewDelegate::didDeselectItemAtIndexPath(CollectionView *, const IndexPath &) {}

CollectionView::CollectionView(QWidget *parent) : TableViewScrollArea(parent)
{
    setObjectName(QStringLiteral("collectionView"));
    setBackgroundColor(Qt::black);
}

CollectionView::~CollectionView() = default;

void CollectionView::setDataSource(CollectionViewDataSource *dataSource)
{
    m_dataSource = dataSource;
    // Clears the loaded flag, so the next show reloads from the new source.
    m_loaded = false;
}

CollectionViewDataSource *CollectionView::dataSource() const
{
    return m_dataSource.get();
}

void CollectionView::setDelegate(CollectionViewDelegate *delegate)
{
    m_delegate = delegate;
}

CollectionViewDelegate *CollectionView::delegate() const
{
    return m_delegate.get();
}

void CollectionView::setItemSize(const QSizeF &size)
{
    // Each layout setter stores its value and calls contentChanged. geometry() and the section
    // heights are recomputed from these values on every call, so nothing else holds stale layout.
    m_itemSize = size;
    contentChanged();
}

void CollectionView::setMinimumLineSpacing(double spacing)
{
    m_lineSpacing = spacing;
    contentChanged();
}

void CollectionView::setMinimumInteritemSpacing(double spacing)
{
    m_interitemSpacing = spacing;
    contentChanged();
}

void CollectionView::setSectionInset(const QMarginsF &inset)
{
    m_sectionInset = inset;
    contentChanged();
}

// For example, a viewport 320 wide with no insets, items 100 wide and spacing 10 gives floor(330 /
// 110) = 3 columns. Then columnStep = 100 + (320 - 300) / 2 = 110, so the leftover width is spread
// into the gaps, and the last column ends flush with the right inset. A single column is centred
// with a step of 0.
CollectionView::Geometry CollectionView::geometry() const
{
    Geometry grid;
    const double available = viewport()->width() - m_sectionInset.left() - m_sectionInset.right();
    const double itemWidth = qMax(1.0, m_itemSize.width());
    // The small epsilon keeps an exact fit (7 items of (W - 6) / 7 with spacing 1) at 7.
    grid.columns = qMax(1, int(std::floor((available + m_interitemSpacing) / (itemWidth + m_interitemSpacing) + 1e-6)));
    if (grid.columns == 1) {
        grid.firstX = m_sectionInset.left() + qMax(0.0, (available - itemWidth) / 2);
        grid.columnStep = 0;
    } else {
        grid.firstX = m_sectionInset.left();
        grid.columnStep = itemWidth + (available - grid.columns * itemWidth) / (grid.columns - 1);
    }
    return grid;
}

int CollectionView::numberOfColumns() const
{
    return geometry().columns;
}

double CollectionView::sectionHeight(qint64 items, const Geometry &grid) const
{
    // Rounds up: 10 items in 3 columns take 4 rows, giving 4 item heights plus 3 line spacings
    // plus both insets. An empty section is just its insets.
    const qint64 rows = (items + grid.columns - 1) / grid.columns;
    const double grid_height = rows > 0 ? rows * m_itemSize.height() + (rows - 1) * m_lineSpacing : 0.0;
    return m_sectionInset.top() + grid_height + m_sectionInset.bottom();
}

double CollectionView::sectionTop(qint64 section, const Geometry &grid) const
{
    // Sums the heights of the sections above. A section index at or past the end gives the whole
    // content height, which is how layoutContentHeight uses it.
    double top = 0;
    for (qint64 s = 0; s < section && s < m_counts.size(); ++s)
        top += sectionHeight(m_counts.at(s), grid);
    return top;
}

double CollectionView::layoutContentHeight() const
{
    return sectionTop(m_counts.size(), geometry());
}

void CollectionView::registerFactory(const QString &identifier, CellFactory factory)
{
    m_pool.registerFactory(identifier, std::move(factory));
}

CollectionViewCell *CollectionView::dequeueReusableCellWithReuseIdentifier(const QString &identifier,
                                                                           const IndexPath &)
{
    // A pooled cell is reset with prepareForReuse. Otherwise the registered factory makes a cell,
    // which is parented to the viewport. An unregistered identifier gives null and a warning. The
    // index path is not used.
    if (CollectionViewCell *cell = m_pool.take(identifier)) {
        cell->prepareForReuse();
        return cell;
    }
    CollectionViewCell *cell = m_pool.create(identifier);
    if (cell)
        cell->setParent(viewport());
    else
        qCWarning(lcPlatformUi) << "CollectionView: no cell class registered for" << identifier;
    return cell;
}

void CollectionView::rebuildModel()
{
    // Negative counts from the data source are clamped to 0. Selected paths that no longer fit the
    // new counts are dropped.
    m_loaded = true;
    CollectionViewDataSource *ds = dataSource();
    const qint64 sections = ds ? qMax<qint64>(0, ds->numberOfSectionsInCollectionView(this)) : 0;
    m_counts.clear();
    m_totalItems = 0;
    for (qint64 s = 0; s < sections; ++s) {
        const qint64 items = qMax<qint64>(0, ds->numberOfItemsInSection(this, s));
        m_counts.append(items);
        m_totalItems += items;
    }
    m_selected.removeIf([this](const IndexPath &path) { return !isValid(path); });
}

void CollectionView::reloadData()
{
    // While m_inCellRequest marks a data source call in progress, putOffReloadDuringCellRequest
    // can stop the reload here.
    if (putOffReloadDuringCellRequest(this, m_inCellRequest))
        return;
    // Every shown cell is recycled before the counts change, so didEndDisplayingCell still
    // receives the old index paths.
    recycleAllVisibleCells(m_visible,
                           [this](const IndexPath &indexPath, CollectionViewCell *cell) { recycle(indexPath, cell); });
    rebuildModel();
    contentChanged();
}

void CollectionView::reloadItemsAtIndexPaths(const QList<IndexPath> &indexPaths)
{
    // Only listed items that are on screen are recycled, and the next layout asks for fresh cells.
    // The counts are not reread, so this suits only changes to an item's content.
    for (const IndexPath &indexPath : indexPaths) {
        if (CollectionViewCell *cell = m_visible.value(indexPath))
            recycle(indexPath, cell);
    }
    relayout();
}

qint64 CollectionView::numberOfItemsInSection(qint64 section) const
{
    return section >= 0 && section < m_counts.size() ? m_counts.at(section) : 0;
}

bool CollectionView::isValid(const IndexPath &indexPath) const
{
    return indexPath.section >= 0 && indexPath.section < m_counts.size() && indexPath.row >= 0
           && indexPath.row < m_counts.at(indexPath.section);
}

QRectF CollectionView::frameForItemAtIndexPath(const IndexPath &indexPath) const
{
    if (!isValid(indexPath))
        return {};
    const Geometry grid = geometry();
    // For example, with 3 columns item 7 is in row 2, column 1, at x = firstX + columnStep and y =
    // section top + top inset + 2 × (item height + line spacing).
    const qint64 row = indexPath.row / grid.columns;
    const qint64 column = indexPath.row % grid.columns;
    const double y = sectionTop(indexPath.section, grid) + m_sectionInset.top()
                     + row * (m_itemSize.height() + m_lineSpacing);
    return QRectF(grid.firstX + column * grid.columnStep, y, m_itemSize.width(), m_itemSize.height());
}

// Finds the section by walking the heights, then the row and column by division. A point in the
// top inset gives a negative row, and a point in a gap between items falls outside the candidate's
// frame, so both give nullopt.
std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(const QPointF &contentPoint) const
{
    const Geometry grid = geometry();
    double top = 0;
    for (qint64 s = 0; s < m_counts.size(); ++s) {
        const double height = sectionHeight(m_counts.at(s), grid);
        if (contentPoint.y() >= top && contentPoint.y() < top + height) {
            const double y = contentPoint.y() - top - m_sectionInset.top();
            const qint64 row = qint64(std::floor(y / (m_itemSize.height() + m_lineSpacing)));
            const double column = grid.columnStep > 0 ? std::floor((contentPoint.x() - grid.firstX) / grid.columnStep) : 0;
            if (row < 0 || column < 0 || column >= grid.columns)
                return std::nullopt;
            const IndexPath candidate{s, row * grid.columns + qint64(column)};
            if (isValid(candidate) && frameForItemAtIndexPath(candidate).contains(contentPoint))
                return candidate;
            return std::nullopt;
        }
        top += height;
    }
    return std::nullopt;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell *cell) const
{
    return keyOfVisibleCell(m_visible, cell);
}

CollectionViewCell *CollectionView::cellForItemAtIndexPath(const IndexPath &indexPath) const
{
    return m_visible.value(indexPath);
}

QList<IndexPath> CollectionView::indexPathsForVisibleItems() const
{
    return sortedVisibleKeys(m_visible);
}

QList<CollectionViewCell *> CollectionView::visibleCells() const
{
    return sortedVisibleCells(m_visible);
}

CollectionViewCell *CollectionView::makeCell(const IndexPath &indexPath)
{
    // requestVisibleCell fetches the cell from the data source while m_inCellRequest is set.
    CollectionViewCell *cell = requestVisibleCell(m_visible, viewport(), m_inCellRequest, indexPath,
                                                  "CollectionView: the data source gave no cell for item", [&] {
                                                      CollectionViewDataSource *ds = dataSource();
                                                      return ds ? ds->cellForItemAtIndexPath(this, indexPath) : nullptr;
                                                  });
    // Selection is applied before willDisplayCell, so the delegate sees the cell's real selected
    // state.
    cell->setSelected(m_selected.contains(indexPath));
    m_visible.insert(indexPath, cell);
    if (CollectionViewDelegate *dl = delegate())
        dl->willDisplayCell(this, cell, indexPath);
    return cell;
}

void CollectionView::recycle(const IndexPath &indexPath, CollectionViewCell *cell)
{
    // recycleVisibleCell receives a callback that reports didEndDisplayingCell to the delegate for
    // this index path.
    recycleVisibleCell(m_visible, m_pool, indexPath, cell, [&](CollectionViewCell *shown) {
        if (CollectionViewDelegate *dl = delegate())
            dl->didEndDisplayingCell(this, shown, indexPath);
    });
}

void CollectionView::showEvent(QShowEvent *event)
{
    TableViewScrollArea::showEvent(event);
    // The first show loads the data if no reload has happened yet.
    if (!m_loaded)
        reloadData();
}

void CollectionView::layoutVisibleContent()
{
    if (!readyToLayOutCells(this, m_loaded, m_inCellRequest, [this] { rebuildModel(); }))
        return;
    const Geometry grid = geometry();
    const double top = contentOffset().y();
    const double bottom = top + viewportHeight();
    const double rowStep = m_itemSize.height() + m_lineSpacing;

    QList<IndexPath> needed;
    double sectionStart = 0;
    for (qint64 s = 0; s < m_counts.size() && viewport()->width() > 0; ++s) {
        const double height = sectionHeight(m_counts.at(s), grid);
        const double gridTop = sectionStart + m_sectionInset.top();
        if (sectionStart + height > top && sectionStart < bottom && m_counts.at(s) > 0) {
            const qint64 rows = (m_counts.at(s) + grid.columns - 1) / grid.columns;
            // Clamps the rows that overlap the view to the section's range. With a row step of
            // 110, a grid top of 0 and a view from 250 to 730, rows 2 to 6 are needed.
            const qint64 firstRow = qBound<qint64>(0, qint64(std::floor((top - gridTop) / rowStep)), rows - 1);
            const qint64 lastRow = qBound<qint64>(0, qint64(std::floor((bottom - gridTop) / rowStep)), rows - 1);
            for (qint64 row = firstRow; row <= lastRow; ++row) {
                const double y = gridTop + row * rowStep;
                // Skips a row whose item area lies outside the view, so only its trailing spacing
                // shows. For example, with an item height of 100, row 2 spans 220 to 320, and with
                // top at 325 it is skipped.
                if (y >= bottom || y + m_itemSize.height() <= top)
                    continue;
                for (int column = 0; column < grid.columns; ++column) {
                    const qint64 item = row * grid.columns + column;
                    if (item < m_counts.at(s))
                        needed.append(IndexPath{s, item});
                }
            }
        }
        sectionStart += height;
        // Stops at the first section that ends at or below the bottom of the view. A viewport of
        // width 0 needs nothing, so every shown cell is recycled.
        if (sectionStart >= bottom)
            break;
    }

    // Iterates over a copy, since recycle removes entries from m_visible. Entries whose cell is
    // null are recycled too.
    const auto visible = m_visible;
    for (auto it = visible.cbegin(); it != visible.cend(); ++it) {
        if (!it.value() || !needed.contains(it.key()))
            recycle(it.key(), it.value());
    }
    for (const IndexPath &indexPath : std::as_const(needed)) {
        CollectionViewCell *cell = m_visible.value(indexPath);
        if (!cell)
            cell = makeCell(indexPath);
        const QRectF frame = frameForItemAtIndexPath(indexPath);
        // Rounds each edge separately and takes the size as the difference, so neighbouring cells
        // meet without a rounding gap or overlap.
        const int x1 = int(std::lround(frame.left()));
        const int x2 = int(std::lround(frame.right()));
        const int y1 = contentToViewportY(frame.top());
        const int y2 = contentToViewportY(frame.bottom());
        cell->setGeometry(x1, y1, x2 - x1, y2 - y1);
        if (cell->isHidden())
            cell->show();
    }
}

void CollectionView::didTapAt(const QPoint &viewportPos)
{
    if (!m_allowsSelection)
        return;
    // Walks up from the widget that was hit to the viewport's direct child, which is the cell.
    QWidget *hit = viewport()->childAt(viewportPos);
    while (hit && hit->parentWidget() != viewport())
        hit = hit->parentWidget();
    auto *cell = qobject_cast<CollectionViewCell *>(hit);
    if (!cell || !cell->isUserInteractionEnabled())
        return;
    const std::optional<IndexPath> indexPath = indexPathForCell(cell);
    if (!indexPath)
        return;
    // In multiple selection, tapping a selected item deselects it. In single selection, tapping
    // the selected item again keeps it selected and reports didSelect again.
    if (m_allowsMultipleSelection && m_selected.contains(*indexPath)) {
        setCellSelected(*indexPath, false);
        if (CollectionViewDelegate *dl = delegate())
            dl->didDeselectItemAtIndexPath(this, *indexPath);
        return;
    }
    if (!m_allowsMultipleSelection) {
        // Every other selected path is deselected first, each with its own didDeselect.
        const QList<IndexPath> previous = m_selected;
        for (const IndexPath &old : previous) {
            if (old == *indexPath)
                continue;
            setCellSelected(old, false);
            if (CollectionViewDelegate *dl = delegate())
                dl->didDeselectItemAtIndexPath(this, old);
        }
    }
    setCellSelected(*indexPath, true);
    if (CollectionViewDelegate *dl = delegate())
        dl->didSelectItemAtIndexPath(this, *indexPath);
}

void CollectionView::setCellSelected(const IndexPath &indexPath, bool selected)
{
    // Keeps m_selected free of duplicates. A cell that is not shown picks up the state in
    // makeCell.
    if (selected && !m_selected.contains(indexPath))
        m_selected.append(indexPath);
    if (!selected)
        m_selected.removeAll(indexPath);
    if (CollectionViewCell *cell = m_visible.value(indexPath))
        cell->setSelected(selected);
}

// A programmatic selection: invalid paths are ignored, and no delegate callbacks are made.
void CollectionView::selectItemAtIndexPath(const IndexPath &indexPath, bool animated, ScrollPosition position)
{
    if (!isValid(indexPath))
        return;
    if (!m_allowsMultipleSelection) {
        const QList<IndexPath> previous = m_selected;
        for (const IndexPath &old : previous)
            setCellSelected(old, false);
    }
    setCellSelected(indexPath, true);
    if (position != ScrollPosition::None)
        scrollToItemAtIndexPath(indexPath, position, animated);
}

// The animation flag is not used.
void CollectionView::deselectItemAtIndexPath(const IndexPath &indexPath, bool)
{
    setCellSelected(indexPath, false);
}

void CollectionView::scrollToItemAtIndexPath(const IndexPath &indexPath, ScrollPosition position, bool animated)
{
    // An invalid path does not scroll.
    if (!isValid(indexPath))
        return;
    scrollRectToPosition(frameForItemAtIndexPath(indexPath), position, animated);
}
