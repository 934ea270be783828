#pragma once

#include "BankInformationForm.h"
#include "FormScrollView.h"

#include <QPointer>

class ImageButton;
class PillButton;
class TextField;

// What the question form asks of its host.
class SecurityProtectionFormViewDelegate
{
public:
    virtual ~SecurityProtectionFormViewDelegate() = default;
    virtual void setQuestionWithIndex(qint64 index) { Q_UNUSED(index); }
    virtual void conformSecurityWithAnswerOne(const QString &answerOne, const QString &answerTwo,
                                              const QString &answerThree)
    {
        Q_UNUSED(answerOne);
        Q_UNUSED(answerTwo);
        Q_UNUSED(answerThree);
    }
};

// The form of the security-question screen: three blocks of a question row (chosen in the
// picker, never typed) and an answer field, and "确定", enabled while all six hold text.
class SecurityProtectionFormView final : public FormScrollView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SecurityProtectionFormView)
public:
    explicit SecurityProtectionFormView(QWidget *parent = nullptr);

    // A QObject implementing SecurityProtectionFormViewDelegate, held weakly.
    void setMdelegate(QObject *delegate) { m_mdelegate = delegate; }
    SecurityProtectionFormViewDelegate *mdelegate() const;

    // Fills the six fields from the form (a missing text leaves its field empty).
    void loadDataWithBankInfoForm(const BankInformationFormPtr &form);
    // Shows a chosen question in slot 1, 2 or 3 and moves the editing to its answer.
    void setTextFieldWithQuestion(const QString &question, qint64 index);
    // All three questions and all three answers hold text.
    bool fullAllQuestion() const;

    TextField *questionTextField(int slot) const;
    TextField *answerTextField(int slot) const;
    ImageButton *questionButton(int slot) const;
    TextField *answerOneTextField() const { return answerTextField(1); }
    TextField *answerTwoTextField() const { return answerTextField(2); }
    TextField *answerThreeTextField() const { return answerTextField(3); }
    PillButton *conformButton() const { return m_conformButton; }

    // Targets of the controls.
    void questionClick(int tag);
    void conformClick();
    void changeButtonState();

private:
    void initialViews();

    TextField *m_questionTextFileds[3] = {};
    TextField *m_answerTextFields[3] = {};
    ImageButton *m_questionButtons[3] = {};
    PillButton *m_conformButton = nullptr;
    QPointer<QObject> m_mdelegate;
};
