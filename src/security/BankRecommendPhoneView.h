#pragma once

#include "login/FormScrollView.h"
#include "platform/InterfacePointer.h"
#include "platform/TextField.h"

class SubmitButton;

// What the bank-phone form hands to its screen.
class BankRecommendPhoneViewDelegate
{
public:
    virtual ~BankRecommendPhoneViewDelegate() = default;
    // The new number's digits and the safe password's digest.
    virtual void saveNewPhone(const QString &phone, const QString &safePassword)
    {
        (void)phone;
        (void)safePassword;
    }
};

// The form of the bank's reserved phone change: the safe password and the new number,
// grouped 3-4-4 while it is typed. Its check shows as a toast over the key window.
class BankRecommendPhoneView final : public FormScrollView, public TextFieldDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BankRecommendPhoneView)
public:
    explicit BankRecommendPhoneView(QWidget *parent = nullptr);

    void setMdelegate(BankRecommendPhoneViewDelegate *delegate) { m_mdelegate = delegate; }
    // Enabled (white title) when both fields hold text, else disabled (pale title).
    void changeButtonState();

    TextField *safePwdTextField() const { return m_safePwdTextField; }
    TextField *phoneTextField() const { return m_phoneTextField; }
    SubmitButton *saveButton() const { return m_saveButton; }

    // TextFieldDelegate
    void textFieldDidBeginEditing(TextField *textField) override;
    bool shouldChangeCharactersInRange(TextField *textField, qint64 location, qint64 length,
                                       const QString &replacementString) override;
    void textFieldDidEndEditing(TextField *textField) override;

protected:
    void backgroundTouched() override { changeButtonState(); }

private:
    void initialViews();
    QWidget *addRow(int top, const QString &title, const QString &place, TextField **field,
                    const QString &name);
    void saveNewPhoneClick();

    TextField *m_safePwdTextField = nullptr;
    TextField *m_phoneTextField = nullptr;
    SubmitButton *m_saveButton = nullptr;
    InterfacePointer<BankRecommendPhoneViewDelegate> m_mdelegate;
};
