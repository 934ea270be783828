#pragma once

#include <QPointF>
#include <QtGlobal>

class QWidget;

// A surface that a finger drag scrolls: the scroll view, the lists, the paging view.
// Every such surface shares one drag handling, as the phone's scroll views do:
// - a left-button press anywhere in the surface's drag area (on a control too) is held
//   back from the content for a short delay;
// - once the press moves past the drag distance, the innermost surface that scrolls along
//   the drag's direction takes it and scrolls; the content never sees a click (a press it
//   already got after the delay is cancelled with a release far outside it);
// - a press that did not move reaches the content: a tap still clicks;
// - a press held still past the delay reaches the content at once (it shows pressed).
class DragScrollable
{
public:
    virtual ~DragScrollable();
    DragScrollable(const DragScrollable &) = delete;
    DragScrollable &operator=(const DragScrollable &) = delete;

    // How long a still press waits before the content sees it.
    static constexpr int kPressDelayMs = 150;

protected:
    DragScrollable() = default;
    // The widget whose presses (its own and its children's) may start a drag of this surface.
    void setDragArea(QWidget *area);

    // Whether the surface can scroll along `orientation` now.
    virtual bool canDragAlong(Qt::Orientation orientation) const = 0;
    virtual void dragBegan() = 0;
    // `delta` is the whole way the pointer has moved since the press.
    virtual void dragMoved(const QPointF &delta) = 0;
    virtual void dragEnded() = 0;

private:
    friend class DragTracker;
    QWidget *m_dragArea = nullptr;
};
