/*
 * Lays out cells only for the pages that the content offset puts on screen, taking each new cell
 * from the data source and putting each one that leaves the screen back in the reuse pool. Every
 * change of offset goes through setOffsetInternal, which lays out again, emits didScroll and
 * reports a change of the current page. m_inCellRequest is set while the data source builds a
 * cell, so a layout started from inside that call returns at once and a reload is handed to
 * putOffReloadDuringCellRequest. Drags, taps, keys and the wheel all end up setting an offset.
 */
#include "PagingView.h"

#include "UiLogging.h"
#include "VisibleCellHosting.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

namespace {
constexpr double kFlickFraction = 0.2; // a drag of a fifth of a page turns it
} // namespace

PagingView::PagingView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pagingView"));
    setFocusPolicy(Qt::StrongFocus);
    setDragArea(this);
}

PagingView::~PagingView() = default;

void PagingView::setDataSource(PagingViewDataSource *dataSource)
{
    m_dataSource = dataSource;
    m_loaded = false;
}

PagingViewDataSource *PagingView::dataSource() const
{
    return m_dataSource.get();
}

void PagingView::registerFactory(const QString &identifier, CellFactory factory)
{
    m_pool.registerFactory(identifier, std::move(factory));
}

CollectionViewCell *PagingView::dequeueReusableCellWithReuseIdentifier(const QString &identifier, qint64)
{
    if (CollectionViewCell *cell = m_pool.take(identifier)) {
        cell->prepareForReuse();
        return cell;
    }
    CollectionViewCell *cell = m_pool.create(identifier);
    if (cell)
        cell->setParent(this);
    else
        qCWarning(lcPlatformUi) << "PagingView: no cell class registered for" << identifier;
    return cell;
}

double PagingView::pageWidth() const
{
    return m_pageWidth > 0 ? m_pageWidth : double(width());
}

void PagingView::setPageWidth(double width)
{
    m_pageWidth = width;
    setOffsetInternal(qBound(0.0, m_offset, maximumOffset()));
    layoutPages();
}

double PagingView::maximumOffset() const
{
    // For example, 5 pages 400 wide in a 400-wide view: 2000 - 400 = 1600.
    return qMax(0.0, m_pages * pageWidth() - width());
}

qint64 PagingView::pageAt(double x) const
{
    const double w = pageWidth();
    if (w <= 0 || m_pages == 0)
        return 0;
    // For example, x 850 with pages 400 wide: floor(2.125) = 2.
    return qBound<qint64>(0, qint64(std::floor(x / w)), m_pages - 1);
}

qint64 PagingView::currentPage() const
{
    const double w = pageWidth();
    if (w <= 0 || m_pages == 0)
        return 0;
    // Offset 600 with pages 400 wide gives 1.5 + 0.5 = 2.0, so page 2; offset 590 gives 1.975, so
    // page 1.
    return qBound<qint64>(0, qint64(std::floor(m_offset / w + 0.5)), m_pages - 1);
}

void PagingView::reloadData()
{
    if (putOffReloadDuringCellRequest(this, m_inCellRequest))
        return;
    // All the visible cells go back to the pool before the page count is read again.
    recycleAllVisibleCells(m_visible, [this](qint64 page, CollectionViewCell *cell) { recycle(page, cell); });
    m_loaded = true;
    PagingViewDataSource *ds = dataSource();
    m_pages = ds ? qMax<qint64>(0, ds->numberOfPagesInPagingView(this)) : 0;
    m_offset = qBound(0.0, m_offset, maximumOffset());
    // Set without a signal, so a reload never emits currentPageChanged.
    m_reportedPage = currentPage();
    layoutPages();
}

void PagingView::scrollToPage(qint64 page, bool animated)
{
    if (page < 0 || page >= m_pages)
        return;
    setContentOffset(page * pageWidth(), animated);
}

void PagingView::setContentOffset(double offset, bool)
{
    setOffsetInternal(qBound(0.0, offset, maximumOffset()));
}

void PagingView::setOffsetInternal(double offset)
{
    if (offset != m_offset) {
        m_offset = offset;
        layoutPages();
        Q_EMIT didScroll();
    }
    // Runs even when the offset did not change, so a page that changed under the same offset is
    // still reported.
    const qint64 page = currentPage();
    if (page != m_reportedPage) {
        m_reportedPage = page;
        Q_EMIT currentPageChanged(page);
    }
}

CollectionViewCell *PagingView::cellForPage(qint64 page) const
{
    return m_visible.value(page);
}

QList<qint64> PagingView::visiblePages() const
{
    return sortedVisibleKeys(m_visible);
}

void PagingView::recycle(qint64 page, CollectionViewCell *cell)
{
    recycleVisibleCell(m_visible, m_pool, page, cell, [](CollectionViewCell *) {});
}

void PagingView::layoutPages()
{
    // Nothing is laid out before the first reload, and nothing while the data source is building a
    // cell.
    if (!m_loaded || m_inCellRequest)
        return;
    const double w = pageWidth();
    qint64 first = 0;
    qint64 last = -1;
    if (m_pages > 0 && w > 0 && width() > 0) {
        first = pageAt(qMax(0.0, m_offset));
        // The small subtraction keeps a view that ends exactly on a page edge from taking in the
        // next page: offset 0 in a 400-wide view with 400-wide pages gives pages 0 to 0.
        last = pageAt(qMax(0.0, m_offset + width() - 1e-6));
    }
    // A copy is looped over, so m_visible can change inside recycle without disturbing the loop.
    const auto visible = m_visible;
    for (auto it = visible.cbegin(); it != visible.cend(); ++it) {
        // Entries whose cell was deleted elsewhere (null pointers) are recycled as well.
        if (!it.value() || it.key() < first || it.key() > last)
            recycle(it.key(), it.value());
    }
    PagingViewDataSource *ds = dataSource();
    for (qint64 page = first; page <= last; ++page) {
        CollectionViewCell *cell = m_visible.value(page);
        if (!cell) {
            if (ds) {
                m_inCellRequest = true;
                cell = ds->cellForPageAtIndex(this, page);
                m_inCellRequest = false;
            }
            if (!cell) {
                qCWarning(lcPlatformUi) << "PagingView: the data source gave no cell for page" << page;
                // An empty cell fills the page, so the slot counts as visible and the data source
                // is not asked again on every layout.
                cell = new CollectionViewCell(QString(), this);
            }
            if (cell->parentWidget() != this)
                cell->setParent(this);
            m_visible.insert(page, cell);
        }
        // Both edges are rounded from page * w, so neighbouring pages share an edge with no gap:
        // pages 333.3 wide put page 1 at x 333 to 667.
        const int x1 = int(std::lround(page * w - m_offset));
        const int x2 = int(std::lround((page + 1) * w - m_offset));
        cell->setGeometry(x1, 0, x2 - x1, height());
        if (cell->isHidden())
            cell->show();
    }
}

void PagingView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Keep the page in view when the width changes.
    const qint64 page = m_reportedPage;
    // The page last reported is put back at the start of the view for the new page width.
    m_offset = qBound(0.0, page * pageWidth(), maximumOffset());
    layoutPages();
}

void PagingView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_loaded)
        reloadData();
}

void PagingView::mousePressEvent(QMouseEvent *event)
{
    m_gesture.press(event);
}

void PagingView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_gesture.releaseIsTap(event) && m_pages > 0)
        Q_EMIT didTapPage(pageAt(m_offset + event->position().x()));
}

bool PagingView::canDragAlong(Qt::Orientation orientation) const
{
    return orientation == Qt::Horizontal && m_scrollEnabled;
}

void PagingView::dragBegan()
{
    m_gesture.beginDrag(m_offset);
}

void PagingView::dragMoved(const QPointF &delta)
{
    // Moving left (a negative delta) raises the offset, so the next page comes in from the right.
    if (m_gesture.isDragging())
        setOffsetInternal(SurfaceGesture::rubberBand(m_gesture.dragStartOffset() - delta.x(), 0, maximumOffset()));
}

// Pages turn by how far the drag went; the phone's paging does not glide past a page.
void PagingView::dragEnded(const QPointF &)
{
    if (!m_gesture.endDrag())
        return;
    const double w = pageWidth();
    if (w <= 0 || m_pages == 0) {
        setOffsetInternal(0);
        return;
    }
    // Rounded the same way as currentPage, but from the offset at the start of the drag.
    const qint64 startPage = qBound<qint64>(0, qint64(std::floor(m_gesture.dragStartOffset() / w + 0.5)), m_pages - 1);
    qint64 target = currentPage();
    const double moved = m_offset - m_gesture.dragStartOffset();
    // Pages 400 wide, a drag from offset 800 to 890: the current page is still 2, but 90 >= 80, so
    // the target is page 3. A drag past half a page has already changed currentPage and gets no
    // extra step.
    if (target == startPage && std::abs(moved) >= kFlickFraction * w)
        target = startPage + (moved > 0 ? 1 : -1);
    target = qBound<qint64>(0, target, m_pages - 1);
    setOffsetInternal(qBound(0.0, target * w, maximumOffset()));
}

void PagingView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_pages == 0) {
        event->ignore();
        return;
    }
    event->accept();
    m_gesture.forgetPress();
    Q_EMIT didDoubleTapPage(pageAt(m_offset + event->position().x()));
}

void PagingView::wheelEvent(QWheelEvent *event)
{
    if (!m_scrollEnabled) {
        event->ignore();
        return;
    }
    event->accept();
    const QPoint delta = event->angleDelta();
    // The larger axis decides; a negative step goes to the next page. With no pages the target is
    // -1, and scrollToPage ignores it.
    const int step = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
    if (step < 0)
        scrollToPage(qMin(m_pages - 1, currentPage() + 1));
    else if (step > 0)
        scrollToPage(qMax<qint64>(0, currentPage() - 1));
}

void PagingView::keyPressEvent(QKeyEvent *event)
{
    if (m_scrollEnabled && event->key() == Qt::Key_Right) {
        scrollToPage(qMin(m_pages - 1, currentPage() + 1));
    } else if (m_scrollEnabled && event->key() == Qt::Key_Left) {
        scrollToPage(qMax<qint64>(0, currentPage() - 1));
    } else {
        QWidget::keyPressEvent(event);
    }
}
