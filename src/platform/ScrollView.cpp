#include "ScrollView.h"

#include <QScrollBar>
#include <cmath>

ScrollView::ScrollView(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame); // the phone's scroll view has no frame
    setDragArea(viewport());
}

ScrollView::~ScrollView() = default;

QPoint ScrollView::contentOffset() const
{
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void ScrollView::setContentOffset(const QPoint &offset)
{
    horizontalScrollBar()->setValue(offset.x());
    verticalScrollBar()->setValue(offset.y());
}

bool ScrollView::canDragAlong(Qt::Orientation orientation) const
{
    if (!m_scrollEnabled)
        return false;
    const QScrollBar *bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    return bar->maximum() > bar->minimum();
}

void ScrollView::dragBegan()
{
    m_dragging = true;
    m_pressOffset = contentOffset();
}

void ScrollView::dragMoved(const QPointF &delta)
{
    if (!m_dragging)
        return;
    // The scroll bars clamp at either end; only the axes the content overflows move.
    if (canDragAlong(Qt::Horizontal))
        horizontalScrollBar()->setValue(m_pressOffset.x() - int(std::lround(delta.x())));
    if (canDragAlong(Qt::Vertical))
        verticalScrollBar()->setValue(m_pressOffset.y() - int(std::lround(delta.y())));
}

void ScrollView::dragEnded()
{
    m_dragging = false;
}
