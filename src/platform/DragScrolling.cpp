#include "DragScrolling.h"

#include <QApplication>
#include <QHash>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cmath>

namespace {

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
        if (m_replaying > 0)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            return press(watched, static_cast<QMouseEvent *>(event));
        case QEvent::MouseButtonDblClick:
            if (!m_active)
                return false;
            if (m_delivered || m_passThrough)
                forward(static_cast<QMouseEvent *>(event));
            else if (!m_dragging)
                m_doubleClick = true;
            return true;
        case QEvent::MouseMove:
            return m_active ? move(static_cast<QMouseEvent *>(event)) : false;
        case QEvent::MouseButtonRelease:
            return m_active ? release(static_cast<QMouseEvent *>(event)) : false;
        default:
            return false;
        }
    }

private:
    DragTracker()
    {
        m_delay.setSingleShot(true);
        m_delay.setInterval(DragScrollable::kPressDelayMs);
        connect(&m_delay, &QTimer::timeout, this, [this] {
            if (m_active && !m_delivered && !m_dragging)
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
                     Qt::LeftButton, Qt::NoButton);
            reset();
        }
        if (event->button() != Qt::LeftButton || QApplication::activePopupWidget())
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
        if (areas.isEmpty() || !target->isEnabled())
            return false;
        m_active = true;
        m_delivered = m_dragging = m_passThrough = m_doubleClick = false;
        m_giveFocus = fromWindow && event->spontaneous();
        m_target = target;
        m_areas = areas;
        m_pressLocal = local;
        m_pressGlobal = event->globalPosition();
        m_modifiers = event->modifiers();
        m_device = event->pointingDevice();
        m_delay.start();
        return true;
    }

    bool move(QMouseEvent *event)
    {
        if (!m_target) {
            reset();
            return true;
        }
        const QPointF delta = event->globalPosition() - m_pressGlobal;
        if (m_dragging) {
            if (DragScrollable *surface = m_surfaces.value(m_dragArea))
                surface->dragMoved(delta);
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
        if (!surface)
            surface = pick(across);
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
            send(QEvent::MouseButtonRelease, m_target->mapToGlobal(kCancelPosition), Qt::LeftButton, Qt::NoButton);
        m_dragging = true;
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
            DragScrollable *surface = m_surfaces.value(m_dragArea);
            reset();
            if (surface)
                surface->dragEnded();
            return true;
        }
        if (m_target && !m_delivered)
            deliverPress();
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
        if (m_giveFocus)
            giveClickFocus(m_target, m_pressLocal.toPoint());
        const QPointF global = m_target ? m_target->mapToGlobal(m_pressLocal) : m_pressGlobal;
        send(QEvent::MouseButtonPress, global, Qt::LeftButton, Qt::LeftButton);
        if (m_doubleClick)
            send(QEvent::MouseButtonDblClick, global, Qt::LeftButton, Qt::LeftButton);
    }

    void forward(const QMouseEvent *event)
    {
        send(event->type(), event->globalPosition(), event->button(), event->buttons());
    }

    void send(QEvent::Type type, const QPointF &global, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        if (!m_target)
            return;
        const QPointF local = m_target->mapFromGlobal(global);
        QMouseEvent event(type, local, global, button, buttons, m_modifiers, m_device);
        ++m_replaying;
        QApplication::sendEvent(m_target, &event);
        --m_replaying;
    }

    void reset()
    {
        m_active = m_delivered = m_dragging = m_passThrough = m_doubleClick = false;
        m_delay.stop();
        m_target = nullptr;
        m_dragArea = nullptr;
        m_areas.clear();
    }

    QHash<const QWidget *, DragScrollable *> m_surfaces;
    QTimer m_delay;
    int m_replaying = 0;

    bool m_active = false;
    bool m_delivered = false; // the content has the press
    bool m_dragging = false;
    bool m_passThrough = false; // moved, but nothing scrolls: the content follows the pointer
    bool m_doubleClick = false;
    bool m_giveFocus = false;
    QPointer<QWidget> m_target;
    QList<QPointer<QWidget>> m_areas; // innermost first
    QPointer<QWidget> m_dragArea;
    QPointF m_pressLocal;
    QPointF m_pressGlobal;
    Qt::KeyboardModifiers m_modifiers;
    const QPointingDevice *m_device = nullptr;
};

DragScrollable::~DragScrollable()
{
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
