/*
 * Declares the login-password screen, which owns the form view and acts as its delegate to send
 * the update.
 */
#pragma once

#include "ModifyLoginPasswordView.h"

#include "platform/ViewController.h"

#include <QPointer>

// The login-password change, authorised with the safe password.
class ModifyLoginPasswordVC final : public ViewController, public ModifyLoginPasswordViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModifyLoginPasswordVC)
public:
    explicit ModifyLoginPasswordVC(QObject *parent = nullptr);

    void viewDidLoad() override;

    ModifyLoginPasswordView *modifyLoginPasswordView() const { return m_modifyLoginPasswordView; }

    // ModifyLoginPasswordViewDelegate
    void saveNewLoginPasswordWith(const QString &safePwd, const QString &loginPwd) override;

private:
    void initialViews();

    // QPointer turns null if the form widget is destroyed, so the getter never returns a dangling
    // pointer.
    QPointer<ModifyLoginPasswordView> m_modifyLoginPasswordView;
};
