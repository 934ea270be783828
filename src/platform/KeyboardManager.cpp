#include "KeyboardManager.h"

#include "Keyboard.h"
#include "Screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {
// A tap on a button acts without ending editing, and a tap on another input moves the
// focus there; only a tap elsewhere ends editing.
bool keepsEditing(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (Keyboard::isTextInput(w) || qobject_cast<const QAbstractButton *>(w))
            return true;
    }
    return false;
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

bool KeyboardManager::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress || !m_enable || !m_shouldResignOnTouchOutside)
        return false;
    auto *target = qobject_cast<QWidget *>(watched);
    if (!target || !qobject_cast<Screen *>(target->window()))
        return false;
    QWidget *responder = Keyboard::firstResponder();
    if (!responder || target == responder || responder->isAncestorOf(target))
        return false;
    // A press that a disabled widget ignores reaches its parents too: decide by what lies
    // under the finger, not only by the widget now seeing the press.
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (keepsEditing(target) || keepsEditing(QApplication::widgetAt(mouse->globalPosition().toPoint())))
        return false;
    Keyboard::resignFirstResponder();
    return false;
}
