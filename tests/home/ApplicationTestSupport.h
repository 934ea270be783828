#pragma once

#include "HomeTestSupport.h"

#include "platform/Keyboard.h"
#include "platform/KeyboardManager.h"
#include "platform/Screen.h"
#include "platform/Window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <memory>

namespace ApplicationTestSupport {

// The test environment, the fake service and a shown, active screen with one key window
// for the sheets to sit in.
class Stage
{
public:
    Stage()
    {
        window->makeKeyAndVisible();
        Screen *screen = Screen::mainScreen();
        screen->show();
        screen->activateWindow();
    }
    ~Stage()
    {
        Keyboard::resignFirstResponder();
        KeyboardManager::sharedManager().setShouldResignOnTouchOutside(false);
        window.reset();
    }
    Stage(const Stage &) = delete;
    Stage &operator=(const Stage &) = delete;

    bool ready() const { return fixture.started && QTest::qWaitForWindowActive(Screen::mainScreen()); }
    FakeService *service() const { return fixture.service.get(); }

    HomeTestSupport::Fixture fixture;
    std::unique_ptr<Window> window = std::make_unique<Window>();
};

// Types text the way a keyboard does, one key event per character.
inline void typeText(QWidget *widget, const QString &text)
{
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, one);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, one);
        QApplication::sendEvent(widget, &release);
    }
}

inline Member memberWith(double pWallet, double gWallet, double mWallet = 0, int tTicket = 0)
{
    Member member = HomeTestSupport::sampleMember();
    member.pWallet = pWallet;
    member.gWallet = gWallet;
    member.mWallet = mWallet;
    member.tTicket = tTicket;
    return member;
}

} // namespace ApplicationTestSupport
