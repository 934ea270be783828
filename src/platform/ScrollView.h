#pragma once

#include "DragScrolling.h"

#include <QScrollArea>

// The phone's plain scroll view: a QScrollArea that a drag scrolls from anywhere in it,
// a control under the pointer included (see DragScrollable); a tap still reaches the
// control. It scrolls along each axis its content overflows and bounces at the ends.
// Screens use it for every scrolling page instead of a bare QScrollArea.
class ScrollView : public QScrollArea, public ScrollBarDragScrollable
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScrollView)
public:
    explicit ScrollView(QWidget *parent = nullptr);
    ~ScrollView() override;

    QPoint contentOffset() const;
    void setContentOffset(const QPoint &offset);

protected:
    bool bouncesPastEnds() const override { return true; }
    void showOvershoot(const QPoint &overshoot) override;
};
