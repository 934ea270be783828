#pragma once

#include "platform/Keyboard.h"
#include "platform/KeyboardManager.h"
#include "platform/Screen.h"
#include "platform/Window.h"
#include "ui/ProgressHUD.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <memory>

// A shown, active screen with one key window for the components to sit in.
struct ComponentStage
{
    std::unique_ptr<Window> window = std::make_unique<Window>();

    ComponentStage()
    {
        window->makeKeyAndVisible();
        Screen *screen = Screen::mainScreen();
        screen->show();
        screen->activateWindow();
    }
    ~ComponentStage()
    {
        Keyboard::resignFirstResponder();
        KeyboardManager::sharedManager().setShouldResignOnTouchOutside(false);
    }
    ComponentStage(const ComponentStage &) = delete;
    ComponentStage &operator=(const ComponentStage &) = delete;

    bool ready() const { return QTest::qWaitForWindowActive(Screen::mainScreen()); }

    // The text of the toast shown over the key window, or a null text.
    QString shownToast() const
    {
        for (ProgressHUD *hud : window->findChildren<ProgressHUD *>()) {
            if (hud->isShown() && hud->mode() == ProgressHUD::Mode::Text)
                return hud->titleText().isEmpty() ? hud->detailText() : hud->titleText();
        }
        return {};
    }
    void hideToasts() const
    {
        for (ProgressHUD *hud : window->findChildren<ProgressHUD *>())
            hud->hide(false);
    }
};

// Types text the way a keyboard does, one key event per character (QTest's keyClicks
// only sends Latin-1).
inline void typeText(QWidget *widget, const QString &text)
{
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        const int key = c == U' ' ? Qt::Key_Space : 0;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, one);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, one);
        QApplication::sendEvent(widget, &release);
    }
}
