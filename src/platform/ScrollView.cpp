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
    // Even to where it is now: a glide or bounce under way would move it on.
    stopScrolling();
    horizontalScrollBar()->setValue(offset.x());
    verticalScrollBar()->setValue(offset.y());
}

void ScrollView::showOvershoot(const QPoint &overshoot)
{
    QWidget *content = widget();
    if (!content)
        return;
    // Where the bars place the content, moved past the end; the viewport's background shows behind.
    QPoint at = content->pos();
    const QScrollBar *across = horizontalScrollBar();
    const QScrollBar *down = verticalScrollBar();
    if (across->maximum() > across->minimum())
        at.setX(-across->value() - overshoot.x());
    if (down->maximum() > down->minimum())
        at.setY(-down->value() - overshoot.y());
    content->move(at);
}
