#pragma once

#include <QString>

// What the login form asks of its host. Both calls are optional: the defaults do nothing.
class LoginViewDelegate
{
public:
    virtual ~LoginViewDelegate() = default;
    // "登录" was tapped with both rows filled; the texts exactly as typed.
    virtual void loginWithNumber(const QString &number, const QString &password)
    {
        Q_UNUSED(number);
        Q_UNUSED(password);
    }
    // "忘记密码" was tapped.
    virtual void resetPassword() {}
};
