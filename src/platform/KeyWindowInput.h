#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

class QWidget;
class Window;

// The key window owns the keyboard, as on the phone:
// - a window made key takes the focus (unless it already holds it), so keys typed
//   next never reach a window beneath it, and the desktop window's activation later
//   hands the focus back to that window, never to the first text input it finds;
// - a click that lands while the desktop window is inactive gives its widget the focus
//   only when the window is activated; that focus counts as the click's (its focus-in
//   carries the mouse as reason), so the first click after activation begins editing;
// - Tab and Backtab move only among the key window's own controls;
// - while the key window is an alert-level one (a lock screen), no widget of any
//   other window gets key, mouse, wheel or focus input.
// Started by Screen::mainScreen().
class KeyWindowInput final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeyWindowInput)
public:
    static KeyWindowInput &instance();

    // Input the member gives: mouse, wheel, keys, input method, touch and context menu.
    static bool isUserInput(QEvent::Type type);

    // The window (a full-screen layer of the Screen) holding the widget, or null.
    static Window *windowOf(const QWidget *widget);
    // Puts the focus into the key window unless it is there already.
    static void focusKeyWindow();
    // Takes the focus out of a window that is going away or losing key status.
    static void releaseFocusFrom(Window *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyWindowInput();
    void focusChanged(QWidget *old, QWidget *now);
    bool blocks(const QWidget *target) const;
    bool moveFocusWithin(Window *window, QWidget *from, bool next);

    bool m_refocusQueued = false;
    QPointer<QWidget> m_clickedWhileInactive;
};
