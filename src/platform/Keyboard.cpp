/*
 * Turns focus moves among the Screen's editable text inputs into keyboard show, hide and
 * frame-change notifications on the default NotificationCenter. The single instance listens to the
 * application's focusChanged signal. focusChanged compares "an editable input in the Screen now
 * has focus" with m_visible: it calls post when the two differ, or postFrameChange when the focus
 * hops between two such inputs. While the Screen is inactive, firstResponder also counts the
 * Screen's remembered focus widget, so resignFirstResponder still finds the input being edited.
 */
#include "Keyboard.h"

#include "NotificationCenter.h"
#include "Screen.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
bool inScreen(const QWidget *widget)
{
    // True only when the widget's top-level window is a Screen; a null widget gives false.
    return widget && qobject_cast<const Screen *>(widget->window());
}
} // namespace

Keyboard &Keyboard::instance()
{
    // Created once and never deleted, so the focusChanged connection made in the constructor lasts
    // for the whole run.
    static Keyboard *keyboard = new Keyboard;
    return *keyboard;
}

Keyboard::Keyboard()
{
    connect(qApp, &QApplication::focusChanged, this, &Keyboard::focusChanged);
}

QRect Keyboard::shownFrame()
{
    const QRect bounds = Screen::mainScreen()->bounds();
    // With kHeight 0 on a screen 800 high, this is (0, 800, width, 0): a strip with no height on
    // the bottom edge.
    return QRect(0, bounds.height() - kHeight, bounds.width(), kHeight);
}

QRect Keyboard::hiddenFrame()
{
    const QRect bounds = Screen::mainScreen()->bounds();
    return QRect(0, bounds.height(), bounds.width(), kHeight);
}

bool Keyboard::isTextInput(const QWidget *widget)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(widget))
        return !line->isReadOnly();
    if (const auto *text = qobject_cast<const QTextEdit *>(widget))
        return !text->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return !plain->isReadOnly();
    return false;
}

QWidget *Keyboard::firstResponder()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus) {
        // Deactivated: the input that the Screen gives the focus back to still edits.
        Screen *screen = Screen::mainScreen();
        if (!screen->isActiveWindow())
            focus = screen->focusWidget();
    }
    // A read-only input, or one outside the Screen, gives null.
    return isTextInput(focus) && inScreen(focus) ? focus : nullptr;
}

void Keyboard::resignFirstResponder()
{
    if (QWidget *responder = firstResponder())
        responder->clearFocus();
    Keyboard &keyboard = instance();
    // m_visible is checked so that a hide already posted by focusChanged during clearFocus is not
    // posted twice.
    if (keyboard.m_visible && !firstResponder())
        keyboard.post(false);
}

void Keyboard::focusChanged(QWidget *old, QWidget *now)
{
    if (!now && old && inScreen(old)) {
        Screen *screen = Screen::mainScreen();
        if (!screen->isActiveWindow() && screen->focusWidget() == old)
            return; // the desktop window was deactivated; the focus comes back to `old`
    }
    // For example, focus moving from one line edit to another while the keyboard is shown keeps
    // editing equal to m_visible, so only a frame change is posted; focus moving to a button gives
    // editing false, so post(false) hides the keyboard.
    const bool editing = isTextInput(now) && inScreen(now);
    if (editing != m_visible)
        post(editing);
    else if (editing && old != now && isTextInput(old) && inScreen(old))
        postFrameChange();
}

void Keyboard::postFrameChange()
{
    const QVariantMap info{
        {QLatin1String(FrameBeginUserInfoKey), shownFrame()},
        {QLatin1String(FrameEndUserInfoKey), shownFrame()},
        {QLatin1String(AnimationDurationUserInfoKey), kAnimationDuration},
    };
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.postNotificationName(QLatin1String(WillChangeFrameNotification), {}, info);
    center.postNotificationName(QLatin1String(DidChangeFrameNotification), {}, info);
}

void Keyboard::post(bool show)
{
    // m_visible is set before any notification goes out, so an observer calling isVisible already
    // sees the new state.
    m_visible = show;
    const QVariantMap info{
        {QLatin1String(FrameBeginUserInfoKey), show ? hiddenFrame() : shownFrame()},
        {QLatin1String(FrameEndUserInfoKey), show ? shownFrame() : hiddenFrame()},
        {QLatin1String(AnimationDurationUserInfoKey), kAnimationDuration},
    };
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.postNotificationName(QLatin1String(WillChangeFrameNotification), {}, info);
    center.postNotificationName(QLatin1String(show ? WillShowNotification : WillHideNotification), {}, info);
    center.postNotificationName(QLatin1String(DidChangeFrameNotification), {}, info);
    center.postNotificationName(QLatin1String(show ? DidShowNotification : DidHideNotification), {}, info);
}
