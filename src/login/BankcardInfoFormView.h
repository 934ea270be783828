#pragma once

#include "BankInformationForm.h"
#include "FormScrollView.h"

#include "platform/TextField.h"

#include <QPointer>

class ImageButton;
class PerfectInformationHeaderView;
class PillButton;

// What the bank-card form asks of its host.
class BankcardInfoFormViewDelegate
{
public:
    virtual ~BankcardInfoFormViewDelegate() = default;
    virtual void selectBankType() {}
    virtual void selectBankAddress() {}
    virtual void nextStepWithForm(const BankInformationFormPtr &form) { Q_UNUSED(form); }
};

// The form of the first activation step: bank and branch address (chosen in pickers by
// the host), branch name, card number and reserved phone (both grouped with "-" as they
// are typed), and "下一步", enabled while all five hold text. At "下一步" it checks the
// phone, fills its own activation form (created once with the view) and hands it on.
class BankcardInfoFormView final : public FormScrollView, public TextFieldDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BankcardInfoFormView)
public:
    static constexpr int kCardTextLimit = 23;  // 19 digits in groups of four
    static constexpr int kPhoneTextLimit = 14; // 11 digits as 3-4-4

    explicit BankcardInfoFormView(QWidget *parent = nullptr);

    // A QObject implementing BankcardInfoFormViewDelegate, held weakly.
    void setMdelegate(QObject *delegate) { _mdelegate = delegate; }
    BankcardInfoFormViewDelegate *mdelegate() const;

    // Put the text into the bank field or the address field; the button is not re-evaluated.
    void setBankType(const QString &bankType);
    void setBankAddress(const QString &bankAddress);

    TextField *bankTypeTextField() const { return _bankTypeTextField; }
    TextField *bankAddressTextField() const { return _bankAddressTextField; }
    TextField *bankNameTextField() const { return _bankNameTextField; }
    TextField *bankNumberTextField() const { return _bankNumberTextField; }
    TextField *phoneNumberTextField() const { return _phoneNumberTextField; }
    ImageButton *bankTypeRowButton() const { return _bankTypeRowButton; }
    ImageButton *bankAddressRowButton() const { return _bankAddressRowButton; }
    ImageButton *bankNumberInfoButton() const { return _bankNumberInfoButton; }
    ImageButton *phoneNumberInfoButton() const { return _phoneNumberInfoButton; }
    PillButton *nextButton() const { return _nextButton; }
    PerfectInformationHeaderView *headerView() const { return _headerView; }
    BankInformationFormPtr bankInfoForm() const { return _bankInfoForm; }

    // Targets of the controls.
    void setBankTypeClick();
    void setBankAddressClick();
    void bandRemarkClick();
    void photoRemarkClick();
    void nextStepClick();
    void changeButtonState();

    // TextFieldDelegate of the card and phone fields: the live grouping. Always false (the
    // field takes the grouped text from here, or keeps its own).
    bool shouldChangeCharactersInRange(TextField *textField, qint64 location, qint64 length,
                                       const QString &replacementString) override;
    // The digits grouped as the field shows them: card 4-4-4-4-3, phone 3-4-4.
    static QString groupedCardNumber(const QString &digits);
    static QString groupedPhoneNumber(const QString &digits);

private:
    void initialViews();

    PerfectInformationHeaderView *_headerView = nullptr;
    TextField *_bankTypeTextField = nullptr;
    TextField *_bankAddressTextField = nullptr;
    TextField *_bankNameTextField = nullptr;
    TextField *_bankNumberTextField = nullptr;
    TextField *_phoneNumberTextField = nullptr;
    ImageButton *_bankTypeRowButton = nullptr;
    ImageButton *_bankAddressRowButton = nullptr;
    ImageButton *_bankNumberInfoButton = nullptr;
    ImageButton *_phoneNumberInfoButton = nullptr;
    PillButton *_nextButton = nullptr;
    BankInformationFormPtr _bankInfoForm;
    QPointer<QObject> _mdelegate;
};
