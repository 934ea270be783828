#pragma once

#include "DragScrolling.h"

#include <QScrollArea>

// The phone's plain scroll view: a QScrollArea that a drag scrolls from anywhere in it,
// a control under the pointer included (see DragScrollable); a tap still reaches the
// control. It scrolls along each axis its content overflows, clamped at the ends.
// Screens use it for every scrolling page instead of a bare QScrollArea.
class ScrollView : public QScrollArea, public DragScrollable
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScrollView)
public:
    explicit ScrollView(QWidget *parent = nullptr);
    ~ScrollView() override;

    QPoint contentOffset() const;
    void setContentOffset(const QPoint &offset);

    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    bool isDragging() const { return m_dragging; }

protected:
    bool canDragAlong(Qt::Orientation orientation) const override;
    void dragBegan() override;
    void dragMoved(const QPointF &delta) override;
    void dragEnded() override;

private:
    bool m_scrollEnabled = true;
    bool m_dragging = false;
    QPoint m_pressOffset;
};
