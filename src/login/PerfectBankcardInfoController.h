#pragma once

#include "BankcardInfoFormView.h"
#include "BankInformationForm.h"

#include "platform/ViewController.h"

#include <QPointer>

class BankList;
struct Notification;

// The bank chosen in the bank picker.
class SelectBandControllerDelegate
{
public:
    virtual ~SelectBandControllerDelegate() = default;
    virtual void selectBandTypeWith(const BankList &bank) { Q_UNUSED(bank); }
};

// Told when the member leaves the province picker by its back button.
class SelectProvinceControllerDelegate
{
public:
    virtual ~SelectProvinceControllerDelegate() = default;
    virtual void backPerfectBankInfoVC() {}
};

// The first activation step ("完善资料"): the bank card. The bank and the branch address
// come from the pickers; "下一步" asks the server about card and phone and opens step 2
// with the form view's activation form. There is no way back from here.
class PerfectBankcardInfoController final : public ViewController,
                                            public BankcardInfoFormViewDelegate,
                                            public SelectBandControllerDelegate,
                                            public SelectProvinceControllerDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PerfectBankcardInfoController)
public:
    static constexpr const char *kAddressNotification = "DidFinishSelectBandAddressNotification";

    explicit PerfectBankcardInfoController(QObject *parent = nullptr);

    void viewDidLoad() override;
    void leftbarButtonItemOnclick(QObject *sender) override;

    // BankcardInfoFormViewDelegate
    void selectBankType() override;
    void selectBankAddress() override;
    void nextStepWithForm(const BankInformationFormPtr &form) override;
    // SelectBandControllerDelegate
    void selectBandTypeWith(const BankList &bank) override;
    // SelectProvinceControllerDelegate
    void backPerfectBankInfoVC() override;

    // The observer of the address notification.
    void finishSelectedBandAddress(const Notification &notification);

    BankcardInfoFormView *bankcardInfoView() const { return _bankcardInfoView; }
    // The screen's own record of the picker results; it never leaves the screen.
    BankInformationFormPtr ownBankInfoForm() const { return _bankInfoForm; }

private:
    void initialNavigationViews();
    void initialViews();

    QPointer<BankcardInfoFormView> _bankcardInfoView;
    BankInformationFormPtr _bankInfoForm;
};
