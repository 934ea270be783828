#pragma once

#include <QList>
#include <QMetaObject>
#include <QPointF>
#include <QPoint>
#include <QtGlobal>
#include <functional>
#include <memory>

class QAbstractScrollArea;
class QScrollBar;
class QVariantAnimation;
class QWidget;

// A surface that a finger drag scrolls: the scroll view, the lists, the paging view.
// Every such surface shares one drag handling, as the phone's scroll views do:
// - a left-button press anywhere in the surface's drag area (on a control too) is held
//   back from the content for a short delay;
// - once the press moves past the drag distance, the innermost surface that scrolls along
//   the drag's direction takes it and scrolls; the content never sees a click (a press it
//   already got after the delay is cancelled with a release far outside it);
// - a press that did not move reaches the content: a tap still clicks;
// - a press held still past the delay reaches the content at once (it shows pressed);
// - a flick glides on after the release and slows down; a touch stops the glide at once;
// - a touch on content still moving by itself (a glide, a bounce) taps nothing: the content
//   gets nothing of it, held, double or another button; a drag from it scrolls as any drag;
// - a surface that bounces shows its content past an end and springs it back;
// - a programmatic scroll, a wheel turn, a reload that changes the content's size and the
//   surface being hidden stop its glide and its bounce at once: the offset set stands;
// - a drag whose window goes ends there: the next press, move and release are the app's own.
class DragScrollable
{
public:
    virtual ~DragScrollable();
    DragScrollable(const DragScrollable &) = delete;
    DragScrollable &operator=(const DragScrollable &) = delete;

    // How long a still press waits before the content sees it.
    static constexpr int kPressDelayMs = 150;
    // The share of a glide's speed kept from one millisecond to the next (the phone's normal rate).
    static constexpr double kDecelerationRate = 0.998;

    // Content left moving slower than this (points per millisecond, under a point a frame)
    // has all but come to rest: a touch on it taps again.
    static constexpr double kTappableSpeed = 0.05;

    bool isGliding() const;
    void stopGlide();
    bool isBouncing() const;
    // Whether the content moves by itself (a glide, a bounce) so that a touch only stops it.
    bool isMovingByItself() const;
    // Ends a glide and a bounce at once, the content shown where the offset puts it (no
    // overshoot left), so a scroll by the program or the wheel is not overwritten.
    void stopScrolling();
    // Tests that check where a drag leaves a surface turn glides off; the app keeps them on.
    static void setGlidesEnabled(bool enabled);

protected:
    DragScrollable();
    // The widget whose presses (its own and its children's) may start a drag of this surface.
    void setDragArea(QWidget *area);

    // Whether the surface can scroll along `orientation` now.
    virtual bool canDragAlong(Qt::Orientation orientation) const = 0;
    virtual void dragBegan() = 0;
    // `delta` is the whole way the pointer has moved since the press.
    virtual void dragMoved(const QPointF &delta) = 0;
    // `velocity` is the finger's at the release, in points per millisecond (zero when it stood still).
    virtual void dragEnded(const QPointF &velocity) = 0;

    // Moves on from the release with `velocity`, slowing at kDecelerationRate: `step` gets the
    // whole way travelled so far, along the finger's direction, and returns false at an end,
    // where `reachedEnd` (if any) gets the finger's velocity the glide still had.
    void glide(const QPointF &velocity, std::function<bool(const QPointF &travelled)> step,
               std::function<void(const QPointF &velocity)> reachedEnd = {});
    // Brings content shown `overshoot` past an end, moving on at `velocity` (both in content
    // offset, points and points per millisecond), back to rest on a critically damped spring:
    // `show` gets each step's overshoot and zero last. A touch does not stop it, a drag does.
    void springBack(const QPointF &overshoot, const QPointF &velocity, std::function<void(const QPointF &)> show);
    void stopBounce();

private:
    friend class DragTracker;
    QWidget *m_dragArea = nullptr;
    std::unique_ptr<QVariantAnimation> m_glide;
    std::unique_ptr<QVariantAnimation> m_bounce;
    std::function<void(const QPointF &)> m_showBounce;
    double m_glideSpeed = 0;
    QPointF m_bounceFrom; // the spring's start: overshoot and velocity
    QPointF m_bouncePush;
};

// A scroll area whose drag moves its scroll bars (clamped at the ends) along each axis its
// content overflows: the plain scroll view and the multi-line text view.
// A surface that can show its content past the bars' ends (bouncesPastEnds) follows a drag
// there with a rubber band and springs back, and a glide that runs into an end bounces.
class ScrollBarDragScrollable : public DragScrollable
{
public:
    ~ScrollBarDragScrollable() override;
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    bool isDragging() const { return m_dragging; }

protected:
    explicit ScrollBarDragScrollable(QAbstractScrollArea *area);

    bool canDragAlong(Qt::Orientation orientation) const override;
    void dragBegan() override;
    void dragMoved(const QPointF &delta) override;
    void dragEnded(const QPointF &velocity) override;

    virtual bool bouncesPastEnds() const { return false; }
    // Shows the content `overshoot` points (in content offset) past where the bars place it.
    virtual void showOvershoot(const QPoint &) {}

private:
    QPoint offset() const;
    QScrollBar *scrollBar(Qt::Orientation along) const;
    // A bar moved or resized by anyone but this surface's drag and glide.
    void barChangedFromOutside();
    void setOvershoot(const QPointF &overshoot);
    QAbstractScrollArea *m_area;
    QList<QMetaObject::Connection> m_barWatches;
    bool m_scrollEnabled = true;
    bool m_dragging = false;
    bool m_movingBars = false;
    QPointF m_pressOffset;
    QPointF m_overshoot;
    Qt::Orientations m_glideHitEnds;
};
