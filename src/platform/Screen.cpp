/*
 * A single black top-level widget of fixed size that stands for the phone screen and keeps its
 * windows and key window. Windows are stacked by level, then by the order they were shown. The key
 * window is the newest non-null entry of a history, so resigning one hands key status back to the
 * one before. Each key change refocuses through KeyWindowInput when the new key window is visible
 * and emits keyWindowChanged.
 */
#include "Screen.h"

#include "Application.h"
#include "Device.h"
#include "KeyWindowInput.h"
#include "Keyboard.h"
#include "KeyboardManager.h"
#include "PhoneLook.h"
#include "Window.h"

#include <QCoreApplication>
#include <QPalette>

namespace {
// A QPointer, so that mainScreen makes a new screen if this one was deleted.
QPointer<Screen> s_mainScreen;

void deleteMainScreen()
{
    delete s_mainScreen.data();
}
} // namespace

Screen *Screen::mainScreen()
{
    if (!s_mainScreen) {
        // Before the first widget of the screen, so every one is polished with the look.
        PhoneLook::install();
        s_mainScreen = new Screen;
        // The post routine is added only once, even if the screen is made again; it deletes
        // whichever screen exists then, and none when the pointer is null.
        static bool cleanupAdded = false;
        if (!cleanupAdded) {
            cleanupAdded = true;
            qAddPostRoutine(deleteMainScreen);
        }
    }
    return s_mainScreen;
}

Screen::Screen()
    : QWidget(nullptr)
{
    setObjectName(QStringLiteral("Screen"));
    setFixedSize(kDefaultWidth, kDefaultHeight);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    Keyboard::instance();
    KeyboardManager::sharedManager();
    KeyWindowInput::instance();
    Application::sharedApplication().watch(this);
}

// Empty or unchanged sizes are ignored. Only windows that filled the old bounds are given the new
// bounds; the others keep their geometry.
void Screen::setScreenSize(const QSize &newSize)
{
    if (newSize.isEmpty() || newSize == size())
        return;
    const QRect old = bounds();
    setFixedSize(newSize);
    Device::setScreenSize(QSizeF(newSize));
    for (Window *window : std::as_const(m_windows)) {
        if (window->geometry() == old)
            window->setGeometry(bounds());
    }
}

// The sort is stable, so windows of the same level keep their order in m_windows, where a later
// one is shown above.
QList<Window *> Screen::windows() const
{
    QList<Window *> ordered = m_windows;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Window *a, const Window *b) { return a->windowLevel() < b->windowLevel(); });
    return ordered;
}

Window *Screen::keyWindow() const
{
    for (auto it = m_keyHistory.crbegin(); it != m_keyHistory.crend(); ++it) {
        if (*it)
            return *it;
    }
    return nullptr;
}

void Screen::setStatusBarStyle(StatusBarStyle style, bool /*animated*/)
{
    if (style == m_statusBarStyle)
        return;
    m_statusBarStyle = style;
    emit statusBarStyleChanged(style);
}

void Screen::setStatusBarHidden(bool hidden, bool /*animated*/)
{
    m_statusBarHidden = hidden;
}

void Screen::addWindow(Window *window)
{
    if (!m_windows.contains(window))
        m_windows.append(window);
    restack();
}

// The key window is read before removal, so that it is known whether the key changed;
// keyWindowChanged is emitted even when no window is left.
void Screen::removeWindow(Window *window)
{
    Window *key = keyWindow();
    m_windows.removeAll(window);
    m_keyHistory.removeAll(window);
    m_keyHistory.removeAll(nullptr);
    if (key == window) {
        Window *next = keyWindow();
        if (next && !next->isHidden())
            KeyWindowInput::focusKeyWindow();
        emit keyWindowChanged(next);
    }
}

void Screen::windowLevelChanged(Window *)
{
    restack();
}

// Moving a shown window to the end puts it on top of its level after restack.
void Screen::windowVisibilityChanged(Window *window, bool visible)
{
    if (visible) {
        // The window shown last is on top of its level.
        m_windows.removeAll(window);
        m_windows.append(window);
        restack();
        if (window == keyWindow())
            KeyWindowInput::focusKeyWindow();
    } else if (window == keyWindow()) {
        resignKeyWindow(window);
    }
}

// Setting a window again moves it to the end of the history, so resigning it later returns key
// status to the window before.
void Screen::setKeyWindow(Window *window)
{
    if (keyWindow() == window)
        return;
    m_keyHistory.removeAll(window);
    m_keyHistory.append(window);
    if (!window->isHidden())
        KeyWindowInput::focusKeyWindow();
    emit keyWindowChanged(window);
}

void Screen::resignKeyWindow(Window *window)
{
    // The key status goes back to the window that had it before.
    const bool wasKey = keyWindow() == window;
    m_keyHistory.removeAll(window);
    m_keyHistory.removeAll(nullptr);
    if (wasKey) {
        Window *key = keyWindow();
        if (key && !key->isHidden())
            KeyWindowInput::focusKeyWindow();
        emit keyWindowChanged(key);
    }
}

// Windows are raised from lowest to highest, so the last one raised, of the top level and shown
// latest, ends up in front.
void Screen::restack()
{
    const auto ordered = windows();
    for (Window *window : ordered)
        window->raise();
}
