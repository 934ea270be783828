#pragma once

#include "DragScrolling.h"
#include "LoadMoreFooter.h"
#include "RefreshHeader.h"
#include "SurfaceGesture.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QImage>
#include <QMargins>
#include <QPointF>
#include <QPointer>

class Animation;
class EmptyPlaceholder;
class QTimer;

// The vertical scrolling surface that TableView and CollectionView share: the content
// offset (negative while the refresh header shows), dragging as every scroll view drags
// (from anywhere in it, a row's buttons too; with a rubber band past either end), taps,
// the wheel, a thin scroll indicator drawn over the
// content (it takes no width from the rows), the pull-down refresh header, the
// load-more footer and the empty-list placeholder. Subclasses say how high their
// content is and place their children for the current offset.
// The scroll indicator shows while the content moves and fades out shortly after.
class TableViewScrollArea : public QAbstractScrollArea, public DragScrollable
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TableViewScrollArea)
public:
    // Where a row or item ends up when scrolled to; None: the least move that shows it.
    enum class ScrollPosition { None, Top, Middle, Bottom };

    explicit TableViewScrollArea(QWidget *parent = nullptr);
    ~TableViewScrollArea() override;

    // Content coordinates: y = 0 is the top of the content; x is always 0.
    QPointF contentOffset() const { return QPointF(0, m_offset); }
    // Clamped to the scrollable range. Moves are immediate; `animated` is accepted for
    // callers written against animated scrolling. Ends a glide under way.
    void setContentOffset(const QPointF &offset, bool animated = false);
    double contentHeight() const; // the rows' content plus an automatic footer
    double minimumContentOffset() const;
    double maximumContentOffset() const;

    // Room kept clear at the top and bottom of the viewport (only top and bottom count),
    // e.g. under a translucent bar: at rest the content starts below the top inset and
    // scrolls under it. A list resting at its top stays at the top of the new inset.
    QMargins contentInset() const { return m_inset; }
    void setContentInset(const QMargins &inset);

    // Takes ownership; replaces (and deletes) a previous one. Null removes it.
    void setRefreshHeader(RefreshHeader *header);
    RefreshHeader *refreshHeader() const { return m_header; }
    void setLoadMoreFooter(LoadMoreFooter *footer);
    LoadMoreFooter *loadMoreFooter() const { return m_footer; }

    // The placeholder shown while the list has no rows (created on first use).
    void setEmptyPlaceholder(const QImage &image, const QString &title);
    EmptyPlaceholder *emptyPlaceholder();
    bool isEmptyPlaceholderShown() const;
    // Whether the empty list can still be dragged (and so pulled to refresh); default yes.
    void setEmptyPlaceholderAllowsScroll(bool allows) { m_placeholderAllowsScroll = allows; }

    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    // Dragging past either end with a rubber band; with bounces off, only a refresh
    // header still lets the list be pulled down.
    void setBounces(bool bounces) { m_bounces = bounces; }
    bool bounces() const { return m_bounces; }
    void setShowsVerticalScrollIndicator(bool shows);
    bool showsVerticalScrollIndicator() const { return m_showsIndicator; }
    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const { return m_backgroundColor; }

    bool isDragging() const { return m_gesture.isDragging(); }
    // Whether the scroll indicator is on screen now (it shows only around a scroll).
    bool isScrollIndicatorShown() const;

Q_SIGNALS:
    void didScroll(); // the content offset changed

protected:
    // The height of the subclass's content (without the load-more footer).
    virtual double layoutContentHeight() const = 0;
    // Place the children for the current offset and viewport size.
    virtual void layoutVisibleContent() = 0;
    virtual bool hasContentRows() const = 0;
    // Where the placeholder's area starts (below a table header view).
    virtual double placeholderTop() const { return 0; }
    // A press and release without a drag, in viewport coordinates.
    virtual void didTapAt(const QPoint &) {}
    virtual void viewportWidthChanged() {}

    // Subclasses call this after their content changed (reload, heights): updates the
    // range, the footer and placeholder, clamps the offset and lays everything out.
    void contentChanged();
    // Lays out again at the same offset.
    void relayout();

    double viewportHeight() const;
    // The viewport height less the insets.
    double clearHeight() const;
    // Scrolls so that the content rectangle sits at the given position.
    void scrollRectToPosition(const QRectF &rect, ScrollPosition position, bool animated);
    int contentToViewportY(double contentY) const;

    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool canDragAlong(Qt::Orientation orientation) const override;
    void dragBegan() override;
    void dragMoved(const QPointF &delta) override;
    void dragEnded(const QPointF &velocity) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class RefreshHeader;
    friend class LoadMoreFooter;
    void headerStateChanged();
    void footerStateChanged();

    bool footerShown() const;
    double footerTop() const;
    void setOffsetInternal(double offset, bool byUser);
    void syncScrollBar();
    void layoutDecorations();
    void settle();
    void updatePullStates();
    bool canDrag() const;
    void scrollBarMoved(int value);
    void flashIndicator();
    void fadeIndicator();

    double m_offset = 0;
    double m_laidOutContentHeight = 0;
    bool m_inLayout = false;
    SurfaceGesture m_gesture;
    double m_wheelPull = 0;
    int m_lastWidth = -1;

    QPointer<RefreshHeader> m_header;
    QPointer<LoadMoreFooter> m_footer;
    EmptyPlaceholder *m_placeholder = nullptr;
    QWidget *m_indicator = nullptr;
    QTimer *m_indicatorTimer = nullptr;
    QPointer<Animation> m_indicatorFade;
    bool m_indicatorFlashing = false;
    QMargins m_inset;
    bool m_placeholderAllowsScroll = true;
    bool m_scrollEnabled = true;
    bool m_bounces = true;
    bool m_showsIndicator = true;
    QColor m_backgroundColor = Qt::white;
};
