#include "ScrollView.h"

#include <QScrollBar>

ScrollView::ScrollView(QWidget *parent) : QScrollArea(parent), ScrollBarDragScrollable(this)
{
    setFrameShape(QFrame::NoFrame); // the phone's scroll view has no frame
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
