/*
 * A login-form delegate for tests that records each login call's number and password in order and
 * counts reset calls, plus the shared HUD lookup helpers.
 */
#pragma once

#include "login/LoginViewDelegate.h"

#include "ScreenTestHelpers.h"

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

using ScreenTest::shownHudTexts;
using ScreenTest::shownHudWithText;
