#pragma once

#include "FormScrollView.h"
#include "MemberForgetPasswordFirstModel.h"

#include <QPointer>

class PillButton;
class QLabel;
class TextField;

// Told the three answers, as typed.
class CheckSecurityViewDelegate
{
public:
    virtual ~CheckSecurityViewDelegate() = default;
    virtual void nextStepWithAnswerOne(const QString &answerOne, const QString &answerTwo, const QString &answerThree)
    {
        Q_UNUSED(answerOne);
        Q_UNUSED(answerTwo);
        Q_UNUSED(answerThree);
    }
};

// The form of the second forgotten-password step: the member's three questions (from
// the first step's reply, shown as plain text on one line), an answer field under each
// and "下一步", enabled while all three answers hold text.
class CheckSecurityView final : public FormScrollView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CheckSecurityView)
public:
    explicit CheckSecurityView(const MemberForgetPasswordFirstModel &questionsModel, QWidget *parent = nullptr);

    // A QObject implementing CheckSecurityViewDelegate, held weakly.
    void setMdelegate(QObject *delegate) { m_mdelegate = delegate; }
    CheckSecurityViewDelegate *mdelegate() const;

    MemberForgetPasswordFirstModel questionsModel() const { return m_questionsModel; }
    QLabel *questionLabel(int slot) const;
    TextField *answerOneTextField() const { return m_answerTextFields[0]; }
    TextField *answerTwoTextField() const { return m_answerTextFields[1]; }
    TextField *answerThreeTextField() const { return m_answerTextFields[2]; }
    PillButton *nextButton() const { return m_nextButton; }

    void nextStepClick();
    void changeButtonState();

private:
    void initialViews();

    MemberForgetPasswordFirstModel m_questionsModel;
    QLabel *m_questionLabels[3] = {};
    TextField *m_answerTextFields[3] = {};
    PillButton *m_nextButton = nullptr;
    QPointer<QObject> m_mdelegate;
};
