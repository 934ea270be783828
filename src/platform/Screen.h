#pragma once

#include "Window.h"

#include <QList>
#include <QPointer>
#include <QWidget>


// The phone's screen: the one top-level widget, of the logical phone size (1 point =
// 1 pixel). Windows are full-size layers inside it, stacked by their level.
class Screen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Screen)
public:
    enum class StatusBarStyle { Default, LightContent };
    Q_ENUM(StatusBarStyle)

    static constexpr int kDefaultWidth = 375;
    static constexpr int kDefaultHeight = 667;
    static constexpr int kStatusBarHeight = 20;

    // Created on first use (needs a QApplication), deleted when the application ends.
    static Screen *mainScreen();

    QRect bounds() const { return QRect(QPoint(0, 0), size()); }
    // Resizes the screen and every window that covered it.
    void setScreenSize(const QSize &size);

    // Windows from the bottom to the top of the stack.
    QList<Window *> windows() const;
    Window *keyWindow() const;

    StatusBarStyle statusBarStyle() const { return m_statusBarStyle; }
    void setStatusBarStyle(StatusBarStyle style, bool animated = false);
    bool isStatusBarHidden() const { return m_statusBarHidden; }
    void setStatusBarHidden(bool hidden, bool animated = false);

signals:
    void keyWindowChanged(Window *window);
    void statusBarStyleChanged(Screen::StatusBarStyle style);

private:
    friend class Window;
    Screen();

    void addWindow(Window *window);
    void removeWindow(Window *window);
    void windowLevelChanged(Window *window);
    void windowVisibilityChanged(Window *window, bool visible);
    void setKeyWindow(Window *window);
    void resignKeyWindow(Window *window);
    void restack();

    QList<Window *> m_windows;          // in the order they were shown last
    QList<QPointer<Window>> m_keyHistory; // most recent key window last
    StatusBarStyle m_statusBarStyle = StatusBarStyle::Default;
    bool m_statusBarHidden = false;
};
