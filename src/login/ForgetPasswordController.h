#pragma once

#include "CheckPasswordView.h"

#include "platform/ViewController.h"

#include <QPointer>

// The last step of the forgotten-password flow: the new password for the member of the
// second step. Success goes back to the login screen.
class ForgetPasswordController final : public ViewController, public CheckPasswordViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ForgetPasswordController)
public:
    explicit ForgetPasswordController(QObject *parent = nullptr);

    QString memberId() const { return m_memberId; }
    void setMemberId(const QString &memberId) { m_memberId = memberId; }

    void viewDidLoad() override;
    void leftbarButtonItemOnclick(QObject *sender) override;

    // CheckPasswordViewDelegate
    void resetPasswordWithNewPwd(const QString &newPwd, const QString &conformPwd) override;

    CheckPasswordView *checkPasswordView() const { return m_checkPasswordView; }

private:
    QString m_memberId;
    QPointer<CheckPasswordView> m_checkPasswordView;
};
