/*
 * Keeps keyboard focus and input with the Screen's key window through one application-wide event
 * filter created on first use. When the key window is visible and at alert level or above, input
 * and focus aimed at other Windows on the Screen are swallowed and focus is sent back to it. Focus
 * that is cleared is parked on the key window on the next event-loop turn. Tab and Backtab cycle
 * only through the key window's controls. A click made while the Screen was inactive is remembered
 * so that the focus-in from the following activation is re-sent as a mouse focus.
 */
#include "KeyWindowInput.h"

#include "Screen.h"
#include "Window.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

namespace {

// The focus the Screen holds or will give back on activation.
QWidget *heldFocus()
{
    // QApplication::focusWidget() is null while the application is inactive; the Screen's own
    // focus widget is then the one it will restore.
    if (QWidget *focus = QApplication::focusWidget())
        return focus;
    return Screen::mainScreen()->focusWidget();
}

} // namespace

// FocusIn is not user input here; eventFilter handles it separately.
bool KeyWindowInput::isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

KeyWindowInput &KeyWindowInput::instance()
{
    // Built on the heap and never deleted, so it lasts the whole run; the constructor installs
    // itself on qApp, which must already exist.
    static KeyWindowInput *input = new KeyWindowInput;
    return *input;
}

KeyWindowInput::KeyWindowInput()
{
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &KeyWindowInput::focusChanged);
}

Window *KeyWindowInput::windowOf(const QWidget *widget)
{
    // Only a Window whose parent is the Screen counts, and the walk stops at the first top-level
    // widget, so a widget in another top-level window gives null.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *window = qobject_cast<Window *>(const_cast<QWidget *>(w))) {
            if (qobject_cast<Screen *>(window->parentWidget()))
                return window;
        }
        if (w->isWindow())
            break;
    }
    return nullptr;
}

void KeyWindowInput::focusKeyWindow()
{
    Window *key = Screen::mainScreen()->keyWindow();
    if (!key || !key->isEnabled())
        return;
    QWidget *focus = heldFocus();
    // Focus already inside the key window is left where it is.
    if (focus && (focus == key || key->isAncestorOf(focus)))
        return;
    // The window itself, not its first text input: making a window key begins no editing.
    key->setFocus(Qt::OtherFocusReason);
}

void KeyWindowInput::releaseFocusFrom(Window *window)
{
    QWidget *focus = heldFocus();
    // Acts only when the focus is inside the window being released.
    if (!window || !focus || (focus != window && !window->isAncestorOf(focus)))
        return;
    Window *key = Screen::mainScreen()->keyWindow();
    if (key && key != window && key->isEnabled())
        key->setFocus(Qt::OtherFocusReason);
    else
        focus->clearFocus();
}

void KeyWindowInput::focusChanged(QWidget *, QWidget *now)
{
    // Multiple clears within one event-loop turn queue a single check.
    if (now || m_refocusQueued)
        return;
    // Focus cleared (editing ended): it rests on the key window, so that the next
    // activation of the desktop window does not hand it to some text input.
    m_refocusQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_refocusQueued = false;
        // Rechecked after the event loop runs, since something may have taken focus in the
        // meantime.
        if (!QApplication::focusWidget() && !Screen::mainScreen()->focusWidget())
            focusKeyWindow();
    });
}

bool KeyWindowInput::blocks(const QWidget *target) const
{
    Window *key = Screen::mainScreen()->keyWindow();
    // Targets outside any Screen window, and the key window's own widgets, are never blocked.
    if (!key || key->windowLevel() < Window::LevelAlert || key->isHidden())
        return false;
    Window *window = windowOf(target);
    return window && window != key;
}

bool KeyWindowInput::moveFocusWithin(Window *window, QWidget *from, bool next)
{
    // The focus chain of the Screen, cut down to this window's visible, enabled controls.
    QList<QWidget *> chain;
    QWidget *start = Screen::mainScreen();
    // One trip round the Screen's focus chain; StrongFocus includes the TabFocus bit.
    for (QWidget *w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && window->isAncestorOf(w))
            chain.append(w);
    }
    if (chain.isEmpty())
        return true;
    qsizetype index = chain.indexOf(from);
    if (index < 0)
        index = next ? chain.size() - 1 : 0;
    // An unknown start goes to the first control on Tab and the last on Backtab; with 3 controls,
    // Tab from index 2 gives (2 + 1) % 3 = 0 and Backtab from 0 gives (0 + 2) % 3 = 2.
    const qsizetype target = (index + (next ? 1 : chain.size() - 1)) % chain.size();
    chain.at(target)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool KeyWindowInput::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::FocusIn && !isUserInput(type)) || !watched->isWidgetType())
        return false;
    auto *target = static_cast<QWidget *>(watched);
    if (type == QEvent::FocusIn && static_cast<QFocusEvent *>(event)->reason() == Qt::ActiveWindowFocusReason
        && m_clickedWhileInactive) {
        QPointer<QWidget> clicked = m_clickedWhileInactive;
        m_clickedWhileInactive = nullptr;
        // The original event is swallowed and a mouse-reason FocusIn is sent in its place.
        if ((clicked == target || target->isAncestorOf(clicked)) && !blocks(target)) {
            // The focus the click gave while the window was inactive arrives with the
            // activation: tell it as the click's.
            QFocusEvent byClick(QEvent::FocusIn, Qt::MouseFocusReason);
            QApplication::sendEvent(target, &byClick);
            return true;
        }
    }
    if (blocks(target)) {
        if (type == QEvent::FocusIn)
            QTimer::singleShot(0, this, [] { focusKeyWindow(); });
        return true;
    }
    // Kept in a QPointer, so a widget deleted before activation reads null.
    if (type == QEvent::MouseButtonPress && windowOf(target) && !Screen::mainScreen()->isActiveWindow())
        m_clickedWhileInactive = target;
    if (type == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool tab = key->key() == Qt::Key_Tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        const bool backtab = key->key() == Qt::Key_Backtab
                             || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        const auto *text = qobject_cast<const QTextEdit *>(target);
        const auto *plain = qobject_cast<const QPlainTextEdit *>(target);
        // A text edit that types tabs keeps the key.
        const bool typesTab = (text && !text->tabChangesFocus()) || (plain && !plain->tabChangesFocus());
        if ((tab || backtab) && !typesTab) {
            Window *keyWindow = Screen::mainScreen()->keyWindow();
            Window *window = windowOf(target);
            // Only the focused widget of the key window has its Tab taken over; otherwise the
            // usual handling applies.
            if (keyWindow && window == keyWindow && target == QApplication::focusWidget())
                return moveFocusWithin(keyWindow, target, !backtab);
        }
    }
    return false;
}
