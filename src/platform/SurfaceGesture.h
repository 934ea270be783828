#pragma once

#include <QPointF>

class QMouseEvent;

// What a drag surface (a list, a grid, the paging view) keeps from press to release: it tells
// a tap from a press that a drag took over, and holds the offset the drag started from.
class SurfaceGesture
{
public:
    // Takes a left press (one that became a drag never gets here: the drag handling holds it back).
    void press(QMouseEvent *event);
    // Accepts the release of a taken press; true when that press stayed a tap.
    bool releaseIsTap(QMouseEvent *event);
    // The release that ends a double tap is no single tap.
    void forgetPress() { m_pressed = false; }

    void beginDrag(double offset);
    // Whether a drag was going on (it is over afterwards).
    bool endDrag();
    bool isDragging() const { return m_dragging; }
    double dragStartOffset() const { return m_dragStartOffset; }

    // Past an end, content moves this share of the finger's way.
    static constexpr double kRubberBand = 0.5;
    // Where a drag that wants `raw` leaves the content: past an end that stretches it goes half
    // the finger's way, past one that does not it stops there.
    static double rubberBand(double raw, double minimum, double maximum, bool stretchesLow = true,
                             bool stretchesHigh = true);

private:
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressPos;
    double m_dragStartOffset = 0;
};
