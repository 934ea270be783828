#pragma once

#include "login/FormScrollView.h"
#include "platform/InterfacePointer.h"

class MPTextFieldView;
class SubmitButton;
class TextField;

// What the login-password form hands to its screen.
class ModifyLoginPasswordViewDelegate
{
public:
    virtual ~ModifyLoginPasswordViewDelegate() = default;
    // The digests of the safe password and of the new login password.
    virtual void saveNewLoginPasswordWith(const QString &safePwd, const QString &loginPwd)
    {
        (void)safePwd;
        (void)loginPwd;
    }
};

// The form of the login-password change: the safe password, the new login password and
// its confirmation. Its own checks show as toasts over the key window; both passwords
// leave it hashed.
class ModifyLoginPasswordView final : public FormScrollView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModifyLoginPasswordView)
public:
    explicit ModifyLoginPasswordView(QWidget *parent = nullptr);

    void setMdelegate(ModifyLoginPasswordViewDelegate *delegate) { m_mdelegate = delegate; }
    // Enabled (white title) when all three fields hold text, else disabled (pale title).
    void changeButtonState();

    TextField *safePasswordTextField() const { return m_safePasswordTextField; }
    TextField *newPasswordTextField() const { return m_newPasswordTextField; }
    TextField *conformPasswordTextField() const { return m_conformPasswordTextField; }
    SubmitButton *saveButton() const { return m_saveButton; }

protected:
    void backgroundTouched() override { changeButtonState(); }

private:
    void initialViews();
    void saveNewLoginPasswordClick();

    TextField *m_safePasswordTextField = nullptr;
    TextField *m_newPasswordTextField = nullptr;
    TextField *m_conformPasswordTextField = nullptr;
    SubmitButton *m_saveButton = nullptr;
    InterfacePointer<ModifyLoginPasswordViewDelegate> m_mdelegate;
};
