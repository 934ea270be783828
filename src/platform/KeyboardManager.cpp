#include "KeyboardManager.h"

#include "Keyboard.h"
#include "Screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace {

// The outermost disabled widget holding the one under the press, or null.
QWidget *disabledUnder(QWidget *widget)
{
    QWidget *disabled = nullptr;
    for (QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        if (!w->isEnabled())
            disabled = w;
    }
    return disabled;
}

} // namespace

KeyboardManager &KeyboardManager::sharedManager()
{
    static KeyboardManager *manager = new KeyboardManager;
    return *manager;
}

KeyboardManager::KeyboardManager()
{
    qApp->installEventFilter(this);
}

// A tap on an enabled button acts without ending editing, and a tap on another input
// moves the focus there; a tap elsewhere, a disabled control included, ends editing.
bool KeyboardManager::keepsEditing(const QWidget *widget) const
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (Keyboard::isTextInput(w))
            return true;
        if (qobject_cast<const QAbstractButton *>(w))
            return !disabledAtPress(w);
    }
    return false;
}

bool KeyboardManager::disabledAtPress(const QWidget *widget) const
{
    return m_disabledAtPress && (widget == m_disabledAtPress || m_disabledAtPress->isAncestorOf(widget));
}

bool KeyboardManager::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;

    if (watched->isWindowType()) {
        // The press as the window system hands it over, before any widget reacts to it (a
        // focus change on the way may enable the control under the finger).
        if (type == QEvent::MouseButtonPress) {
            Screen *screen = Screen::mainScreen();
            QWidget *under = screen->windowHandle() == watched ? screen->childAt(mouse->position().toPoint()) : nullptr;
            m_disabledAtPress = disabledUnder(under);
            m_tapPending = false;
        }
        return false;
    }
    if (type == QEvent::MouseButtonRelease)
        m_disabledAtPress = nullptr;
    auto *target = qobject_cast<QWidget *>(watched);
    if (!target)
        return false;
    // A control disabled when the finger came down takes nothing of that touch.
    if (type != QEvent::MouseButtonRelease && target->isEnabled() && disabledAtPress(target))
        return true;

    if (!m_enable || !m_shouldResignOnTouchOutside || !qobject_cast<Screen *>(target->window()))
        return false;
    if (type == QEvent::MouseButtonPress) {
        QWidget *responder = Keyboard::firstResponder();
        // A press that a disabled widget ignores reaches its parents too: decide by what lies
        // under the finger, not only by the widget now seeing the press.
        m_tapPending = responder && target != responder && !responder->isAncestorOf(target)
                       && !keepsEditing(target)
                       && !keepsEditing(QApplication::widgetAt(mouse->globalPosition().toPoint()));
        m_tapResponder = responder;
        m_tapStart = mouse->globalPosition();
        return false;
    }
    if (type == QEvent::MouseButtonRelease && m_tapPending) {
        // Editing ends when the tap completes; a touch that moved away was no tap.
        m_tapPending = false;
        const bool tapped = (mouse->globalPosition() - m_tapStart).manhattanLength() < QApplication::startDragDistance();
        if (tapped && m_tapResponder && m_tapResponder == Keyboard::firstResponder())
            Keyboard::resignFirstResponder();
    }
    return false;
}
