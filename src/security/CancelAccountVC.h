#pragma once

#include "platform/ViewController.h"
#include "session/SaveQuestion.h"
#include "platform/ScrollView.h"

#include <QPointer>

#include <optional>

class QLabel;
class SubmitButton;
class TextField;

// The cancellation of the account: the safe password (masked), the answers to the three
// saved questions and the ID number. The server's consent ends the login at once, also
// when the member has gone back meanwhile.
class CancelAccountVC final : public ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CancelAccountVC)
public:
    // Takes the saved questions of the member logged in now.
    explicit CancelAccountVC(QObject *parent = nullptr);

    void viewDidLoad() override;

    // Enabled when the safe password, the three answers and the ID number hold text.
    void theTextFieldValueDidChanged();

    TextField *theSecurityCodeTextField();
    QLabel *theSecurityQuestionOneLabel();
    TextField *theSecurityAnswerOneTextField();
    QLabel *theSecurityQuestionTwoLabel();
    TextField *theSecurityAnswerTwoTextField();
    QLabel *theSecurityQuestionThreeLabel();
    TextField *theSecurityAnswerThreeTextField();
    TextField *theIdentityNumberTextField();
    SubmitButton *theConfirmButton();
    QLabel *theTipLabel();
    const std::optional<SaveQuestion> &theSaveQuestionModel() const { return m_theSaveQuestionModel; }

    static constexpr int kRowHeight = 45;

private:
    void initialViews();
    QWidget *columnViewCreate(QWidget *content, const QString &title, bool arrow, bool bottomLine);
    TextField *makeTextField(const QString &placeholder, const QString &name);
    QLabel *makeQuestionLabel(const QString &text, const QString &name);
    void theConfirmButtonDidOnClick();

    QPointer<TextField> m_theSecurityCodeTextField;
    QPointer<QLabel> m_theSecurityQuestionOneLabel;
    QPointer<TextField> m_theSecurityAnswerOneTextField;
    QPointer<QLabel> m_theSecurityQuestionTwoLabel;
    QPointer<TextField> m_theSecurityAnswerTwoTextField;
    QPointer<QLabel> m_theSecurityQuestionThreeLabel;
    QPointer<TextField> m_theSecurityAnswerThreeTextField;
    QPointer<TextField> m_theIdentityNumberTextField;
    QPointer<SubmitButton> m_theConfirmButton;
    QPointer<QLabel> m_theTipLabel;
    std::optional<SaveQuestion> m_theSaveQuestionModel;
    QPointer<ScrollView> m_theScrollView;
    QPointer<QWidget> m_theContentView;
};
