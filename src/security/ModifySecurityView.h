#pragma once

#include "MPTextFieldViewDelegate.h"
#include "UpdateQuestionForm.h"

#include "login/FormScrollView.h"
#include "platform/InterfacePointer.h"
#include "session/SaveQuestion.h"

#include <optional>

class MPTextFieldView;
class SubmitButton;

// What the security-questions form hands to its screen. The question rows' taps arrive
// through the rows' own delegate method.
class ModifySecurityViewDelegate : public MPTextFieldViewDelegate
{
public:
    // The answers as typed and the safe password's digest; the ids are the screen's to set.
    virtual void saveNewSecurityWithForm(const UpdateQuestionForm &form) { (void)form; }
};

// The form of the security-questions change: the safe password, then three chooser rows
// for the questions, each with its answer, pre-filled from the member's saved questions.
// The answers are masked like the safe password, so the saved ones cannot be read off
// the screen; unchanged, they are sent as they were.
class ModifySecurityView final : public FormScrollView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModifySecurityView)
public:
    explicit ModifySecurityView(const std::optional<SaveQuestion> &saveQuestion, QWidget *parent = nullptr);

    // Also makes the delegate the delegate of the three question rows.
    void setMdelegate(ModifySecurityViewDelegate *delegate);
    // Shows the question in slot 1 to 3 and puts the caret into that slot's answer.
    void setQuestionWith(const QString &question, qint64 index);
    // Enabled (white title) when all seven rows hold text, else disabled (pale title).
    void changeButtonState();

    // The question row and the answer row of slot 1 to 3.
    MPTextFieldView *questionTextFieldView(qint64 index) const;
    MPTextFieldView *answerTextFieldView(qint64 index) const;

    MPTextFieldView *safePwdTextFieldView() const { return m_safePwdTextFieldView; }
    MPTextFieldView *questionOneTextFieldView() const { return m_questionOneTextFieldView; }
    MPTextFieldView *answerOneTextFieldView() const { return m_answerOneTextFieldView; }
    MPTextFieldView *questionTwoTextFieldView() const { return m_questionTwoTextFieldView; }
    MPTextFieldView *answerTwoTextFieldView() const { return m_answerTwoTextFieldView; }
    MPTextFieldView *questionThreeTextFieldView() const { return m_questionThreeTextFieldView; }
    MPTextFieldView *answerThreeTextFieldView() const { return m_answerThreeTextFieldView; }
    SubmitButton *saveButton() const { return m_saveButton; }
    const std::optional<SaveQuestion> &saveQuestion() const { return m_saveQuestion; }

protected:
    void backgroundTouched() override { changeButtonState(); }

private:
    void initialViews();
    void saveNewSecurityClick();

    MPTextFieldView *m_safePwdTextFieldView = nullptr;
    MPTextFieldView *m_questionOneTextFieldView = nullptr;
    MPTextFieldView *m_answerOneTextFieldView = nullptr;
    MPTextFieldView *m_questionTwoTextFieldView = nullptr;
    MPTextFieldView *m_answerTwoTextFieldView = nullptr;
    MPTextFieldView *m_questionThreeTextFieldView = nullptr;
    MPTextFieldView *m_answerThreeTextFieldView = nullptr;
    SubmitButton *m_saveButton = nullptr;
    std::optional<SaveQuestion> m_saveQuestion;
    InterfacePointer<ModifySecurityViewDelegate> m_mdelegate;
};
