#pragma once

#include "CollectionViewCell.h"
#include "DragScrolling.h"
#include "InterfacePointer.h"
#include "SurfaceGesture.h"
#include "TableViewReusePool.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <type_traits>

class PagingView;

class PagingViewDataSource
{
public:
    virtual ~PagingViewDataSource() = default;
    virtual qint64 numberOfPagesInPagingView(PagingView *pagingView) = 0;
    // Dequeue a cell (dequeueReusableCellWithReuseIdentifier) and fill it in full.
    virtual CollectionViewCell *cellForPageAtIndex(PagingView *pagingView, qint64 page) = 0;
};

// A horizontal row of equal pages that snaps to whole pages, for a photo browser.
// Only the pages on screen have cells, dequeued by identifier like a collection view's.
// The current page is the whole part of (offset / page width + 0.5), so it changes
// once a swipe passes half a page. A drag swipes, from anywhere on a page (see DragScrollable); a tap or double tap
// without a drag is reported for its page. Left/Right keys and the wheel turn pages.
class PagingView final : public QWidget, public DragScrollable
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PagingView)
public:
    using CellFactory = std::function<CollectionViewCell *(const QString &identifier)>;

    explicit PagingView(QWidget *parent = nullptr);
    ~PagingView() override;

    void setDataSource(PagingViewDataSource *dataSource);
    PagingViewDataSource *dataSource() const;

    template <class Cell>
    void registerClass(const QString &identifier)
    {
        static_assert(std::is_base_of_v<CollectionViewCell, Cell>);
        registerFactory(identifier, [](const QString &id) -> CollectionViewCell * { return new Cell(id); });
    }
    void registerFactory(const QString &identifier, CellFactory factory);
    CollectionViewCell *dequeueReusableCellWithReuseIdentifier(const QString &identifier, qint64 page);

    // The width of one page; 0 (the default) means the view's width.
    double pageWidth() const;
    void setPageWidth(double width);

    void reloadData();
    qint64 numberOfPages() const { return m_pages; }

    qint64 currentPage() const;
    void scrollToPage(qint64 page, bool animated = false);
    double contentOffset() const { return m_offset; }
    void setContentOffset(double offset, bool animated = false); // clamped to the pages

    CollectionViewCell *cellForPage(qint64 page) const; // null when not visible
    QList<qint64> visiblePages() const;               // in order

    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    bool isDragging() const { return m_gesture.isDragging(); }

Q_SIGNALS:
    void currentPageChanged(qint64 page);
    void didScroll();
    void didTapPage(qint64 page);
    void didDoubleTapPage(qint64 page);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool canDragAlong(Qt::Orientation orientation) const override;
    void dragBegan() override;
    void dragMoved(const QPointF &delta) override;
    void dragEnded(const QPointF &velocity) override;

private:
    double maximumOffset() const;
    void setOffsetInternal(double offset);
    void layoutPages();
    void recycle(qint64 page, CollectionViewCell *cell);
    qint64 pageAt(double x) const;

    InterfacePointer<PagingViewDataSource> m_dataSource;
    TableViewReusePool<CollectionViewCell> m_pool;
    QHash<qint64, QPointer<CollectionViewCell>> m_visible;
    qint64 m_pages = 0;
    double m_pageWidth = 0;
    double m_offset = 0;
    qint64 m_reportedPage = 0;
    bool m_loaded = false;
    bool m_scrollEnabled = true;
    bool m_inCellRequest = false;
    SurfaceGesture m_gesture;
};
