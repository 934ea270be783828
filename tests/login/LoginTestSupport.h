#pragma once

#include "login/LoginViewDelegate.h"

#include "platform/Screen.h"
#include "ui/ProgressHUD.h"

#include <QObject>
#include <QStringList>

// Records what the login form hands to its host.
class RecordingLoginDelegate final : public QObject, public LoginViewDelegate
{
public:
    QList<QPair<QString, QString>> logins;
    int resets = 0;

    void loginWithNumber(const QString &number, const QString &password) override { logins.append({number, password}); }
    void resetPassword() override { ++resets; }
};

// The texts of every HUD on screen now (title, then detail).
inline QStringList shownHudTexts()
{
    QStringList texts;
    for (ProgressHUD *hud : Screen::mainScreen()->findChildren<ProgressHUD *>()) {
        if (!hud->isShown())
            continue;
        if (!hud->titleText().isEmpty())
            texts << hud->titleText();
        if (!hud->detailText().isEmpty())
            texts << hud->detailText();
    }
    return texts;
}

// The shown HUD with that text, or null.
inline ProgressHUD *shownHudWithText(const QString &text)
{
    for (ProgressHUD *hud : Screen::mainScreen()->findChildren<ProgressHUD *>()) {
        if (hud->isShown() && (hud->titleText() == text || hud->detailText() == text))
            return hud;
    }
    return nullptr;
}
