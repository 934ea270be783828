#pragma once

#include "MPTextFieldViewDelegate.h"

#include "login/FormScrollView.h"
#include "platform/InterfacePointer.h"

class MPTextFieldView;
class SubmitButton;

// What the safe-password form hands to its screen. The question row's taps arrive
// through the row's own delegate methods.
class ModifySafePasswordViewDelegate : public MPTextFieldViewDelegate
{
public:
    // The new password's digest, the ID text and the answer as typed, the question row's text.
    virtual void saveNewSafePasswordWith(const QString &newPassword, const QString &identityNumber,
                                         const QString &questionOne, const QString &answerOne)
    {
        (void)newPassword;
        (void)identityNumber;
        (void)questionOne;
        (void)answerOne;
    }
};

// The form of the safe-password change: the ID, the saved question (a chooser row), its
// answer and the new password twice. Its own checks show as error messages over the
// key window; the new password leaves it hashed.
class ModifySafePasswordView final : public FormScrollView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModifySafePasswordView)
public:
    explicit ModifySafePasswordView(QWidget *parent = nullptr);

    // Also makes the delegate the question row's delegate.
    void setMdelegate(ModifySafePasswordViewDelegate *delegate);
    // Shows the chosen question in the question row.
    void setQuestionOne(const QString &questionOne);
    QString questionOne() const;
    // Enabled (white title) when all five rows hold text, else disabled (pale title).
    void changeButtonState();

    MPTextFieldView *identityNumberTextFieldView() const { return m_identityNumberTextFieldView; }
    MPTextFieldView *questionTextFieldView() const { return m_questionTextFieldView; }
    MPTextFieldView *answerTextFieldView() const { return m_answerTextFieldView; }
    MPTextFieldView *newPwdTextFieldView() const { return m_newPwdTextFieldView; }
    MPTextFieldView *confromTextFieldView() const { return m_confromTextFieldView; }
    SubmitButton *saveButton() const { return m_saveButton; }

protected:
    void backgroundTouched() override { changeButtonState(); }

private:
    void initialViews();
    void saveNewSafePasswordClick();

    MPTextFieldView *m_identityNumberTextFieldView = nullptr;
    MPTextFieldView *m_questionTextFieldView = nullptr;
    MPTextFieldView *m_answerTextFieldView = nullptr;
    MPTextFieldView *m_newPwdTextFieldView = nullptr;
    MPTextFieldView *m_confromTextFieldView = nullptr;
    SubmitButton *m_saveButton = nullptr;
    InterfacePointer<ModifySafePasswordViewDelegate> m_mdelegate;
};
