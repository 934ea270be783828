#include "DragScrolling.h"

#include "KeyWindowInput.h"
#include "SurfaceGesture.h"
#include "Window.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>
#include <QWindow>
#include <cmath>

namespace {

// The finger's speed at the release is read from its moves over this last stretch of time.
constexpr quint64 kVelocityWindowMs = 100;
// Slower than this (points per millisecond), a glide does not start or comes to rest.
constexpr double kRestingSpeed = 0.02;

// The spring that brings content past an end back (per millisecond); it has settled
// within a point after kBounceSettledAt / kBounceStiffness milliseconds.
constexpr double kBounceStiffness = 0.015;
constexpr double kBounceSettledAt = 8.0;
// The farthest a glide carries content past an end, in points.
constexpr double kMaxBounce = 60.0;
// Content springing back that shows less than this past its end (in points) is as good as home.
constexpr double kBounceAtRest = 1.0;

bool g_glidesEnabled = true;

// Content springing back from `x0` past an end at `v0` (critically damped), `t` ms on:
// it shows x(t) = (x0 + (v0 + w x0) t) e^(-w t) past the end, moving at x'(t).
QPointF springShown(const QPointF &x0, const QPointF &v0, double t)
{
    const double w = kBounceStiffness;
    return (x0 + (v0 + w * x0) * t) * std::exp(-w * t);
}
QPointF springVelocity(const QPointF &x0, const QPointF &v0, double t)
{
    const double w = kBounceStiffness;
    return (v0 - (v0 + w * x0) * (w * t)) * std::exp(-w * t);
}

// Where a content press that turned into a drag is released, so the content does not click.
const QPointF kCancelPosition(-1.0e6, -1.0e6);

QWidget *widgetOfWindow(const QWindow *window)
{
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget *top : tops) {
        if (top->windowHandle() == window)
            return top;
    }
    return nullptr;
}

bool takesClickFocus(const QWidget *widget)
{
    const QWidget *proxy = widget;
    while (proxy->focusProxy())
        proxy = proxy->focusProxy();
    return (widget->focusPolicy() & Qt::ClickFocus) && (proxy->focusPolicy() & Qt::ClickFocus);
}

// The focus a press from the window system gives on its way to the widgets (which a
// press replayed from here does not get by itself).
void giveClickFocus(QWidget *widget, QPoint local)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->isEnabled() && w->rect().contains(local) && takesClickFocus(w)) {
            w->setFocus(Qt::MouseFocusReason);
            return;
        }
        if (w->isWindow())
            return;
        const QWidget *focusTarget = w->focusProxy() ? w->focusProxy() : w;
        if (focusTarget->hasFocus())
            return;
        local += w->pos();
    }
}

// A text input keeps a drag that no surface can scroll along (it selects text).
bool isTextInput(const QWidget *widget, const QWidget *surfaceArea)
{
    for (const QWidget *w = widget; w && w != surfaceArea; w = w->parentWidget()) {
        if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w)
            || qobject_cast<const QPlainTextEdit *>(w))
            return true;
    }
    return false;
}

} // namespace

// Watches every mouse press of the application; a press inside a drag surface starts a
// gesture that this tracker owns until the button is released: it either scrolls a
// surface or hands the press, the moves and the release to the widget pressed.
class DragTracker final : public QObject
{
public:
    static DragTracker &instance()
    {
        static DragTracker *tracker = new DragTracker;
        return *tracker;
    }

    void add(QWidget *area, DragScrollable *surface)
    {
        m_surfaces.insert(area, surface);
        connect(area, &QObject::destroyed, this, [this, area] { m_surfaces.remove(area); });
    }
    void remove(QWidget *area, const DragScrollable *surface)
    {
        if (m_surfaces.value(area) == surface)
            m_surfaces.remove(area);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Wheel:
            // The wheel scrolls what is under it: every glide there yields to it.
            if (watched->isWidgetType())
                stopScrollingUnder(static_cast<QWidget *>(watched));
            return false;
        case QEvent::Hide:
            // A surface hidden (itself or with its screen) comes to rest where it is.
            if (DragScrollable *surface = watched->isWidgetType() ? m_surfaces.value(static_cast<QWidget *>(watched)) : nullptr)
                surface->stopScrolling();
            return false;
        default:
            break;
        }
        if (m_replaying > 0)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            return press(watched, static_cast<QMouseEvent *>(event));
        case QEvent::MouseButtonDblClick:
            if (!m_active)
                return false;
            // The content pairs a click only with one it was given: a press after a touch
            // that stopped the content reaches it as a press of its own.
            if (m_stopping || !m_lastPressReachedContent)
                return true;
            if (m_delivered || m_passThrough)
                forward(static_cast<QMouseEvent *>(event));
            else if (!m_dragging) {
                m_doubleClick = true;
                m_doubleClickTimestamp = static_cast<QMouseEvent *>(event)->timestamp();
            }
            return true;
        case QEvent::MouseMove:
            return m_active ? move(static_cast<QMouseEvent *>(event)) : false;
        case QEvent::MouseButtonRelease: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (m_swallowed & mouse->button()) {
                m_swallowed &= ~mouse->button();
                if (!m_active)
                    return true;
            }
            return m_active ? release(mouse) : false;
        }
        default:
            return false;
        }
    }

private:
    void stopScrollingUnder(QWidget *widget)
    {
        for (QWidget *w = widget; w; w = w->parentWidget()) {
            if (DragScrollable *surface = m_surfaces.value(w))
                surface->stopScrolling();
            if (w->isWindow())
                break;
        }
    }

    DragTracker()
    {
        m_delay.setSingleShot(true);
        m_delay.setInterval(DragScrollable::kPressDelayMs);
        connect(&m_delay, &QTimer::timeout, this, [this] {
            if (m_active && !m_delivered && !m_dragging && !m_stopping)
                deliverPress();
        });
        qApp->installEventFilter(this);
    }

    bool press(QObject *watched, QMouseEvent *event)
    {
        if (m_active && event->button() != Qt::LeftButton) {
            // Another button while the left one is down: the gesture keeps it.
            if (m_delivered || m_passThrough)
                forward(event);
            return true;
        }
        if (m_active) {
            // The release of the last gesture never came (the window lost the mouse).
            if (m_delivered && !m_passThrough)
                send(QEvent::MouseButtonRelease, m_target ? m_target->mapToGlobal(kCancelPosition) : kCancelPosition,
                     Qt::LeftButton, Qt::NoButton, event->timestamp());
            reset();
        }
        m_swallowed &= event->buttons();
        if (QApplication::activePopupWidget())
            return false;
        QWidget *target = nullptr;
        QPointF local = event->position();
        bool fromWindow = false;
        if (watched->isWidgetType()) {
            target = static_cast<QWidget *>(watched);
        } else if (watched->isWindowType()) {
            // The press as the window system hands it to the window: taken here, before the
            // window gives it to a widget (and gives that widget the focus).
            QWidget *top = widgetOfWindow(static_cast<QWindow *>(watched));
            if (!top)
                return false;
            QWidget *child = top->childAt(local.toPoint());
            target = child ? child : top;
            local = target->mapFrom(top, local);
            fromWindow = true;
        } else {
            return false;
        }
        QList<QPointer<QWidget>> areas;
        for (QWidget *w = target; w; w = w->parentWidget()) {
            if (m_surfaces.contains(w))
                areas.append(w);
            if (w->isWindow())
                break;
        }
        // A disabled control under the press still lets the drag scroll (and a tap on it does nothing).
        if (areas.isEmpty()) {
            m_lastPressReachedContent = true;
            return false;
        }
        // A touch stops every glide under it at once; one that caught content moving by
        // itself only stops it: nothing under the finger is tapped, held or opened.
        bool stopping = false;
        for (const QPointer<QWidget> &area : std::as_const(areas)) {
            if (DragScrollable *surface = m_surfaces.value(area)) {
                stopping = stopping || surface->isMovingByItself();
                surface->stopGlide();
            }
        }
        if (event->button() != Qt::LeftButton) {
            // Another button (a long press's menu) on moving content only stops it too.
            if (stopping)
                m_swallowed |= event->button();
            return stopping;
        }
        m_active = true;
        m_stopping = stopping;
        m_delivered = m_dragging = m_passThrough = m_doubleClick = false;
        m_giveFocus = fromWindow && event->spontaneous();
        m_target = target;
        m_areas = areas;
        // The gesture ends with its window: what follows belongs to the windows left.
        QWidget *window = KeyWindowInput::windowOf(target);
        m_windowGone = connect(window ? window : target->window(), &QObject::destroyed, this, [this] { reset(); });
        m_pressLocal = local;
        m_pressGlobal = event->globalPosition();
        m_pressTimestamp = event->timestamp();
        m_modifiers = event->modifiers();
        m_device = event->pointingDevice();
        m_samples.clear();
        m_delay.start();
        return true;
    }

    bool move(QMouseEvent *event)
    {
        const QPointF delta = event->globalPosition() - m_pressGlobal;
        // A drag follows the finger to the release, whatever becomes of the widget pressed.
        if (m_dragging) {
            sample(event);
            if (DragScrollable *surface = m_surfaces.value(m_dragArea))
                surface->dragMoved(delta);
            return true;
        }
        if (!m_target) {
            reset();
            return true;
        }
        if (m_passThrough || delta.manhattanLength() < QApplication::startDragDistance()) {
            if (m_delivered || m_passThrough)
                forward(event);
            return true;
        }
        const Qt::Orientation along = std::abs(delta.x()) > std::abs(delta.y()) ? Qt::Horizontal : Qt::Vertical;
        const Qt::Orientation across = along == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal;
        DragScrollable *surface = pick(along);
        if (!surface && !isTextInput(m_target, m_areas.constFirst()))
            surface = pick(across);
        if (!surface && m_stopping)
            return true;
        if (!surface) {
            // Nothing here scrolls: the content gets the press and follows the pointer.
            if (!m_delivered)
                deliverPress();
            m_passThrough = true;
            forward(event);
            return true;
        }
        m_delay.stop();
        if (m_delivered)
            send(QEvent::MouseButtonRelease, m_target->mapToGlobal(kCancelPosition), Qt::LeftButton, Qt::NoButton,
                 event->timestamp());
        m_dragging = true;
        sample(event);
        surface->dragBegan();
        surface->dragMoved(delta);
        return true;
    }

    bool release(QMouseEvent *event)
    {
        if (event->button() != Qt::LeftButton) {
            if (m_delivered || m_passThrough)
                forward(event);
            return true;
        }
        if (m_dragging) {
            reset(releaseVelocity(event));
            return true;
        }
        if (m_stopping) {
            reset();
            return true;
        }
        if (m_target && !m_delivered)
            deliverPress();
        // Editing begins only where the touch ends inside the field.
        if (m_target && m_giveFocus && m_target->rect().contains(m_target->mapFromGlobal(event->globalPosition()).toPoint()))
            giveClickFocus(m_target, m_pressLocal.toPoint());
        if (m_target)
            forward(event);
        reset();
        return true;
    }

    DragScrollable *pick(Qt::Orientation orientation)
    {
        for (const QPointer<QWidget> &area : std::as_const(m_areas)) {
            DragScrollable *surface = area ? m_surfaces.value(area) : nullptr;
            if (surface && surface->canDragAlong(orientation)) {
                m_dragArea = area;
                return surface;
            }
        }
        return nullptr;
    }

    void deliverPress()
    {
        m_delivered = true;
        m_delay.stop();
        if (!m_target)
            return;
        const QPointF global = m_target->mapToGlobal(m_pressLocal);
        send(QEvent::MouseButtonPress, global, Qt::LeftButton, Qt::LeftButton, m_pressTimestamp);
        if (m_doubleClick)
            send(QEvent::MouseButtonDblClick, global, Qt::LeftButton, Qt::LeftButton, m_doubleClickTimestamp);
    }

    void forward(const QMouseEvent *event)
    {
        send(event->type(), event->globalPosition(), event->button(), event->buttons(), event->timestamp());
    }

    // Replayed with the original time stamp, so the content pairs clicks as it would have.
    void send(QEvent::Type type, const QPointF &global, Qt::MouseButton button, Qt::MouseButtons buttons,
              quint64 timestamp)
    {
        if (!m_target)
            return;
        const QPointF local = m_target->mapFromGlobal(global);
        QMouseEvent event(type, local, global, button, buttons, m_modifiers, m_device);
        event.setTimestamp(timestamp);
        ++m_replaying;
        QApplication::sendEvent(m_target, &event);
        --m_replaying;
    }

    void sample(const QMouseEvent *event)
    {
        m_samples.append({event->timestamp(), event->globalPosition()});
        while (m_samples.size() > 2 && m_samples.constFirst().timestamp + kVelocityWindowMs < event->timestamp())
            m_samples.removeFirst();
    }

    // The finger's speed over its last moves; zero when it stood still before lifting.
    QPointF releaseVelocity(const QMouseEvent *release) const
    {
        if (m_samples.size() < 2 || m_samples.constLast().timestamp + kVelocityWindowMs / 2 < release->timestamp())
            return {};
        const Sample &first = m_samples.constFirst();
        const Sample &last = m_samples.constLast();
        if (last.timestamp <= first.timestamp)
            return {};
        return (last.position - first.position) / double(last.timestamp - first.timestamp);
    }

    // Ends the gesture; a drag under way ends too, so its surface settles.
    void reset(const QPointF &velocity = {})
    {
        DragScrollable *surface = m_dragging ? m_surfaces.value(m_dragArea) : nullptr;
        if (m_active)
            m_lastPressReachedContent = m_delivered || m_passThrough;
        m_active = m_delivered = m_dragging = m_passThrough = m_doubleClick = m_stopping = false;
        disconnect(m_windowGone);
        m_delay.stop();
        m_target = nullptr;
        m_dragArea = nullptr;
        m_areas.clear();
        if (surface)
            surface->dragEnded(velocity);
    }

    QHash<const QWidget *, DragScrollable *> m_surfaces;
    QTimer m_delay;
    QMetaObject::Connection m_windowGone;
    int m_replaying = 0;

    bool m_active = false;
    bool m_delivered = false; // the content has the press
    bool m_dragging = false;
    bool m_passThrough = false; // moved, but nothing scrolls: the content follows the pointer
    bool m_doubleClick = false;
    bool m_stopping = false;               // the press caught content moving by itself: it only stops it
    bool m_lastPressReachedContent = true; // whether the content got the last gesture's press
    Qt::MouseButtons m_swallowed; // other buttons pressed on moving content: their releases go nowhere
    bool m_giveFocus = false;
    QPointer<QWidget> m_target;
    QList<QPointer<QWidget>> m_areas; // innermost first
    QPointer<QWidget> m_dragArea;
    QPointF m_pressLocal;
    QPointF m_pressGlobal;
    quint64 m_pressTimestamp = 0;
    struct Sample
    {
        quint64 timestamp;
        QPointF position;
    };
    QList<Sample> m_samples; // the drag's last moves, for the release velocity
    quint64 m_doubleClickTimestamp = 0;
    Qt::KeyboardModifiers m_modifiers;
    const QPointingDevice *m_device = nullptr;
};

DragScrollable::DragScrollable() = default;

DragScrollable::~DragScrollable()
{
    stopGlide();
    stopBounce();
    if (m_dragArea)
        DragTracker::instance().remove(m_dragArea, this);
}

void DragScrollable::setDragArea(QWidget *area)
{
    if (m_dragArea)
        DragTracker::instance().remove(m_dragArea, this);
    m_dragArea = area;
    if (area)
        DragTracker::instance().add(area, this);
}

ScrollBarDragScrollable::ScrollBarDragScrollable(QAbstractScrollArea *area) : m_area(area)
{
    setDragArea(area->viewport());
    for (QScrollBar *bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
        m_barWatches << QObject::connect(bar, &QScrollBar::valueChanged, area, [this] { barChangedFromOutside(); })
                     << QObject::connect(bar, &QScrollBar::rangeChanged, area, [this] { barChangedFromOutside(); });
    }
}

ScrollBarDragScrollable::~ScrollBarDragScrollable()
{
    // The area's own teardown still moves its bars after this part is gone.
    for (const QMetaObject::Connection &watch : std::as_const(m_barWatches))
        QObject::disconnect(watch);
}

void ScrollBarDragScrollable::barChangedFromOutside()
{
    if (!m_movingBars && !m_dragging)
        stopScrolling();
}

bool ScrollBarDragScrollable::canDragAlong(Qt::Orientation orientation) const
{
    if (!m_scrollEnabled)
        return false;
    const QScrollBar *bar = scrollBar(orientation);
    return bar->maximum() > bar->minimum();
}

QScrollBar *ScrollBarDragScrollable::scrollBar(Qt::Orientation along) const
{
    return along == Qt::Horizontal ? m_area->horizontalScrollBar() : m_area->verticalScrollBar();
}

QPoint ScrollBarDragScrollable::offset() const
{
    return QPoint(m_area->horizontalScrollBar()->value(), m_area->verticalScrollBar()->value());
}

void ScrollBarDragScrollable::dragBegan()
{
    m_dragging = true;
    // A drag caught during a bounce takes the content on from where it shows.
    stopBounce();
    m_pressOffset = QPointF(offset()) + m_overshoot / SurfaceGesture::kRubberBand;
}

void ScrollBarDragScrollable::dragMoved(const QPointF &delta)
{
    if (!m_dragging)
        return;
    // The bars clamp at either end; past one, a surface that bounces shows the content
    // following the finger half its way. Only the axes the content overflows move.
    QPointF overshoot;
    for (const Qt::Orientation along : {Qt::Horizontal, Qt::Vertical}) {
        if (!canDragAlong(along))
            continue;
        QScrollBar *bar = scrollBar(along);
        const double raw = along == Qt::Horizontal ? m_pressOffset.x() - delta.x() : m_pressOffset.y() - delta.y();
        bar->setValue(int(std::lround(raw)));
        const double past = bouncesPastEnds()
                                ? SurfaceGesture::rubberBand(raw, bar->minimum(), bar->maximum()) - bar->value()
                                : 0.0;
        (along == Qt::Horizontal ? overshoot.rx() : overshoot.ry()) = std::abs(past) < 0.5 ? 0.0 : past;
    }
    setOvershoot(overshoot);
}

void ScrollBarDragScrollable::dragEnded(const QPointF &velocity)
{
    m_dragging = false;
    if (!m_overshoot.isNull()) {
        // Let go past an end: the content springs back, it does not glide.
        springBack(m_overshoot, {}, [this](const QPointF &overshoot) { setOvershoot(overshoot); });
        return;
    }
    const QPoint from = offset();
    m_glideHitEnds = {};
    glide(
        velocity,
        [this, from](const QPointF &travelled) {
            const QPoint wanted = from - travelled.toPoint();
            for (const Qt::Orientation along : {Qt::Horizontal, Qt::Vertical}) {
                if (!canDragAlong(along))
                    continue;
                QScrollBar *bar = scrollBar(along);
                const int value = along == Qt::Horizontal ? wanted.x() : wanted.y();
                m_movingBars = true;
                bar->setValue(value);
                m_movingBars = false;
                if (bar->value() != value)
                    m_glideHitEnds |= along;
            }
            // The glide stops at the first end it runs into.
            return !m_glideHitEnds;
        },
        [this](const QPointF &left) {
            if (!bouncesPastEnds())
                return;
            // The content runs on past the end with the speed left, then springs back.
            const QPointF push(m_glideHitEnds & Qt::Horizontal ? -left.x() : 0.0,
                               m_glideHitEnds & Qt::Vertical ? -left.y() : 0.0);
            springBack({}, push, [this](const QPointF &overshoot) { setOvershoot(overshoot); });
        });
}

void ScrollBarDragScrollable::setOvershoot(const QPointF &overshoot)
{
    if (overshoot == m_overshoot)
        return;
    m_overshoot = overshoot;
    showOvershoot(overshoot.toPoint());
}

bool DragScrollable::isGliding() const
{
    return m_glide && m_glide->state() == QAbstractAnimation::Running;
}

bool DragScrollable::isMovingByItself() const
{
    // Both animations run their value along in milliseconds since they started.
    if (isGliding()) {
        const double t = m_glide->currentValue().toDouble();
        if (m_glideSpeed * std::pow(kDecelerationRate, t) >= kTappableSpeed)
            return true;
    }
    if (isBouncing()) {
        const double t = m_bounce->currentValue().toDouble();
        const QPointF shown = springShown(m_bounceFrom, m_bouncePush, t);
        const QPointF speed = springVelocity(m_bounceFrom, m_bouncePush, t);
        if (std::hypot(shown.x(), shown.y()) >= kBounceAtRest
            || std::hypot(speed.x(), speed.y()) >= kTappableSpeed)
            return true;
    }
    return false;
}

void DragScrollable::stopGlide()
{
    if (m_glide)
        m_glide->stop();
}

void DragScrollable::stopScrolling()
{
    stopGlide();
    if (!isBouncing())
        return;
    m_bounce->stop();
    if (m_showBounce)
        m_showBounce({});
}

void DragScrollable::setGlidesEnabled(bool enabled)
{
    g_glidesEnabled = enabled;
}

void DragScrollable::glide(const QPointF &velocity, std::function<bool(const QPointF &)> step,
                           std::function<void(const QPointF &)> reachedEnd)
{
    stopGlide();
    const double speed = std::hypot(velocity.x(), velocity.y());
    if (!g_glidesEnabled || speed < kRestingSpeed)
        return;
    // Speed falls as rate^t: the glide lasts until it drops below the resting speed, and by
    // then has travelled v (1 - rate^t) / -ln(rate).
    const double decay = -std::log(kDecelerationRate);
    const double duration = std::log(speed / kRestingSpeed) / decay;
    m_glideSpeed = speed;
    if (!m_glide)
        m_glide = std::make_unique<QVariantAnimation>();
    m_glide->disconnect();
    m_glide->setStartValue(0.0);
    m_glide->setEndValue(duration);
    m_glide->setDuration(int(std::ceil(duration)));
    QVariantAnimation *animation = m_glide.get();
    QObject::connect(animation, &QVariantAnimation::valueChanged, animation,
                     [animation, velocity, decay, step = std::move(step),
                      reachedEnd = std::move(reachedEnd)](const QVariant &value) {
                         const double t = value.toDouble();
                         if (step(velocity * ((1.0 - std::exp(-decay * t)) / decay)))
                             return;
                         animation->stop();
                         if (reachedEnd)
                             reachedEnd(velocity * std::exp(-decay * t));
                     });
    m_glide->start();
}

bool DragScrollable::isBouncing() const
{
    return m_bounce && m_bounce->state() == QAbstractAnimation::Running;
}

void DragScrollable::stopBounce()
{
    if (m_bounce)
        m_bounce->stop();
}

void DragScrollable::springBack(const QPointF &overshoot, const QPointF &velocity,
                                std::function<void(const QPointF &)> show)
{
    stopBounce();
    if (!g_glidesEnabled) {
        show({});
        return;
    }
    // A glide's push is capped so that the content runs at most kMaxBounce past the end
    // (from rest, the peak is v0 / (w e)).
    const double cap = kMaxBounce * kBounceStiffness * std::exp(1.0);
    const double push = std::hypot(velocity.x(), velocity.y());
    const QPointF v0 = push > cap ? velocity * (cap / push) : velocity;
    const QPointF x0 = overshoot;
    m_bounceFrom = x0;
    m_bouncePush = v0;
    if (!m_bounce)
        m_bounce = std::make_unique<QVariantAnimation>();
    m_bounce->disconnect();
    const double duration = kBounceSettledAt / kBounceStiffness;
    m_bounce->setStartValue(0.0);
    m_bounce->setEndValue(duration);
    m_bounce->setDuration(int(std::ceil(duration)));
    m_showBounce = show;
    QVariantAnimation *animation = m_bounce.get();
    QObject::connect(animation, &QVariantAnimation::valueChanged, animation,
                     [x0, v0, show](const QVariant &value) { show(springShown(x0, v0, value.toDouble())); });
    QObject::connect(animation, &QAbstractAnimation::finished, animation, [show] { show({}); });
    m_bounce->start();
}
