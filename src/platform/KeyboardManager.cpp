#include "KeyboardManager.h"

#include "Keyboard.h"
#include "Screen.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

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
    // A press on another text input moves the focus there instead.
    for (QWidget *w = target; w; w = w->parentWidget()) {
        if (Keyboard::isTextInput(w))
            return false;
    }
    Keyboard::resignFirstResponder();
    return false;
}
