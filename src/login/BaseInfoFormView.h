#pragma once

#include "BankInformationForm.h"
#include "FormScrollView.h"

#include <QPointer>

class HighlightedImageView;
class ImageButton;
class PerfectInformationHeaderView;
class PillButton;
class TextField;

// What the base-information form asks of its host. All optional.
class BaseInfoFormViewDelegate
{
public:
    virtual ~BaseInfoFormViewDelegate() = default;
    virtual void setAlipayImageView() {}
    virtual void setSecurityProtection() {}
    virtual void nextStepWith(const BankInformationFormPtr &form) { Q_UNUSED(form); }
};

// The form of the second activation step: real name, nickname, e-mail, payment-service
// account and the last six characters of the ID number, the security-question row (its
// state icon says whether the questions are set) and "下一步", enabled while all five
// hold text and the questions are set. "下一步" checks the fields in order and hands a
// new record with the five texts, as typed, to the host.
class BaseInfoFormView final : public FormScrollView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BaseInfoFormView)
public:
    explicit BaseInfoFormView(QWidget *parent = nullptr);

    // A QObject implementing BaseInfoFormViewDelegate, held weakly.
    void setMdelegate(QObject *delegate) { m_mdelegate = delegate; }
    BaseInfoFormViewDelegate *mdelegate() const;

    // Whether the three questions and their answers count as set.
    void setSafeQuestion(bool safeQuestion);
    bool isSafeQuestion() const;

    TextField *theRealNameTextField() const { return m_theRealNameTextField; }
    TextField *userNickTextField() const { return m_userNickTextField; }
    TextField *emailTextField() const { return m_emailTextField; }
    TextField *aliPayNumberTextField() const { return m_aliPayNumberTextField; }
    TextField *identifyTextField() const { return m_identifyTextField; }
    HighlightedImageView *securitySetStateImageView() const { return m_securitySetStateImageView; }
    ImageButton *securityRowButton() const { return m_securityRowButton; }
    PillButton *nextButton() const { return m_nextButton; }
    BankInformationFormPtr bankInfoForm() const { return m_bankInfoForm; }

    // Targets of the controls.
    void setSecurityProtectionClick();
    void nextStepClick();
    void changeButtonState();

private:
    void initialViews();

    PerfectInformationHeaderView *m_headerView = nullptr;
    TextField *m_theRealNameTextField = nullptr;
    TextField *m_userNickTextField = nullptr;
    TextField *m_emailTextField = nullptr;
    TextField *m_aliPayNumberTextField = nullptr;
    TextField *m_identifyTextField = nullptr;
    HighlightedImageView *m_securitySetStateImageView = nullptr;
    ImageButton *m_securityRowButton = nullptr;
    PillButton *m_nextButton = nullptr;
    BankInformationFormPtr m_bankInfoForm;
    QPointer<QObject> m_mdelegate;
};
