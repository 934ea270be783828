#pragma once

#include "BankInformationForm.h"
#include "BaseInfoFormView.h"
#include "SetSecurityProtectionController.h"

#include "platform/ViewController.h"

#include <QPointer>

// The second activation step ("完善资料"): base information and, on a screen of its own,
// the security questions; "下一步" asks the server about the e-mail and the account and
// opens the last step with the wizard's form.
class PerfectBaseInfoController final : public ViewController,
                                        public BaseInfoFormViewDelegate,
                                        public SetSecurityProtectionControllerDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PerfectBaseInfoController)
public:
    explicit PerfectBaseInfoController(QObject *parent = nullptr);

    BankInformationFormPtr bankInfoForm() const { return m_bankInfoForm; }
    void setBankInfoForm(const BankInformationFormPtr &form) { m_bankInfoForm = form; }

    void viewDidLoad() override;
    void leftbarButtonItemOnclick(QObject *sender) override;

    // BaseInfoFormViewDelegate (it does not take setAlipayImageView)
    void setSecurityProtection() override;
    void nextStepWith(const BankInformationFormPtr &form) override;
    // SetSecurityProtectionControllerDelegate
    void setAllSecurityWith(const BankInformationFormPtr &form) override;
    void backBaseInfoVC(bool full) override;

    BaseInfoFormView *baseInfoView() const { return m_baseInfoView; }

private:
    BankInformationFormPtr m_bankInfoForm;
    QPointer<BaseInfoFormView> m_baseInfoView;
};
