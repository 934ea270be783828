#pragma once

#include "platform/IndexPath.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

namespace QTest {
template <>
inline char *toString(const IndexPath &indexPath)
{
    return qstrdup(QByteArray("IndexPath(" + QByteArray::number(indexPath.section) + ", "
                              + QByteArray::number(indexPath.row) + ")")
                       .constData());
}
} // namespace QTest

// Mouse gestures as the window system delivers them: to the widget under the point
// (skipping widgets transparent for the mouse), moves and release to that same widget,
// each propagating to the parents while ignored.
namespace Gesture {

inline QWidget *targetAt(QWidget *surface, const QPoint &pos)
{
    QWidget *child = surface->childAt(pos);
    return child ? child : surface;
}

inline void send(QWidget *surface, QWidget *target, QEvent::Type type, const QPoint &surfacePos,
                 Qt::MouseButton button, Qt::MouseButtons buttons)
{
    const QPointF local = target->mapFrom(surface, surfacePos);
    QMouseEvent event(type, local, target->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

inline void drag(QWidget *surface, const QPoint &from, const QPoint &to, int steps = 8)
{
    QWidget *target = targetAt(surface, from);
    send(surface, target, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= steps; ++i)
        send(surface, target, QEvent::MouseMove, from + (to - from) * i / steps, Qt::NoButton, Qt::LeftButton);
    send(surface, target, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// Drags and keeps the button down (for looking at the state mid-gesture); finish with release().
inline QWidget *dragAndHold(QWidget *surface, const QPoint &from, const QPoint &to, int steps = 8)
{
    QWidget *target = targetAt(surface, from);
    send(surface, target, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= steps; ++i)
        send(surface, target, QEvent::MouseMove, from + (to - from) * i / steps, Qt::NoButton, Qt::LeftButton);
    return target;
}

inline void release(QWidget *surface, QWidget *target, const QPoint &at)
{
    send(surface, target, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

inline void tap(QWidget *surface, const QPoint &at)
{
    QWidget *target = targetAt(surface, at);
    send(surface, target, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    send(surface, target, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

} // namespace Gesture
