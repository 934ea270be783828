#pragma once

#include "BankRecommendPhoneVCDelegate.h"
#include "SCLabelViewDelegate.h"

#include "platform/ViewController.h"

#include <QPointer>

#include "SecurityCenterView.h"

// The archive tab's second page: the member's security settings as rows, each opening
// its change screen on the archive tab's stack. Built once, from the member logged in
// when its view loads.
class SecurityCenterVC final : public ViewController,
                               public SCLabelViewDelegate,
                               public BankRecommendPhoneVCDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SecurityCenterVC)
public:
    explicit SecurityCenterVC(QObject *parent = nullptr);

    void viewDidLoad() override;

    SecurityCenterView *securityCenterView() const { return m_securityCenterView; }

    // SCLabelViewDelegate
    void modifyBankPhone() override;
    void modifyLoginPassword() override;
    void modifySafePassword() override;
    void modifySecurity() override;
    void logoutCurrrentAccount() override;

    // BankRecommendPhoneVCDelegate
    void changeBankPhone(const QString &phone) override;

private:
    void push(ViewController *controller);

    QPointer<SecurityCenterView> m_securityCenterView;
};
