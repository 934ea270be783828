#pragma once

#include "BankInformationForm.h"
#include "SafePasswordVerityView.h"

#include "platform/ViewController.h"

#include <QPointer>

// The last activation step ("完善资料"): stores the hashed safe password in the wizard's
// form and sends the activation. Success makes the activated member the logged-in one
// and puts the four-tab frame into the window, also when the reply comes after this
// screen has gone; the screen's own HUDs only while it is there. A "success" without a
// member is "数据错误": the session and the wizard stay.
class SafePasswordVerityController final : public ViewController, public SafePasswordVerityViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SafePasswordVerityController)
public:
    explicit SafePasswordVerityController(QObject *parent = nullptr);
    ~SafePasswordVerityController() override;

    BankInformationFormPtr bankInfoForm() const { return m_bankInfoForm; }
    void setBankInfoForm(const BankInformationFormPtr &form) { m_bankInfoForm = form; }

    void viewDidLoad() override;
    void leftbarButtonItemOnclick(QObject *sender) override;

    // SafePasswordVerityViewDelegate
    void activeAccount(const QString &safePassword) override;

    SafePasswordVerityView *safePasswordView() const { return m_safePasswordView; }

private:
    BankInformationFormPtr m_bankInfoForm;
    QPointer<SafePasswordVerityView> m_safePasswordView;
};
