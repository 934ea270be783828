/*
 * Drives the security-question screen. viewDidLoad builds a SecurityProtectionFormView from the
 * shared form and becomes its delegate. A tap on a question slot records the slot number and
 * pushes a SelectQuestionController, whose pick comes back through selectQuestionWith and is
 * written into that slot of the form at once. The answers are copied into the form on confirm or
 * on the back button, then the delegate is told and the screen pops.
 */
#include "SetSecurityProtectionController.h"

#include "FormScreenSupport.h"
#include "LoginWidgets.h"

#include "extensions/NavigationCategories.h"
#include "platform/NavigationController.h"
#include "platform/TextField.h"

SetSecurityProtectionController::SetSecurityProtectionController(QObject *parent)
    : ViewController(parent)
{
}

SetSecurityProtectionControllerDelegate *SetSecurityProtectionController::delegate() const
{
    // The delegate is stored as a weak QObject pointer. A destroyed object, or a QObject that does
    // not implement the interface, yields nullptr, so every caller checks the result.
    return m_delegate ? dynamic_cast<SetSecurityProtectionControllerDelegate *>(m_delegate.data()) : nullptr;
}

void SetSecurityProtectionController::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("setSecurityProtectionView"));
    FormScreenSupport::setUpScreen(this, QStringLiteral("设置密保问题"));
    setAutomaticallyAdjustsScrollViewInsets(false);
    // The view exists only after viewDidLoad, so each later method checks the QPointer before
    // touching it.
    m_securityProtectionView = new SecurityProtectionFormView;
    m_securityProtectionView->loadDataWithBankInfoForm(m_bankInfoForm);
    m_securityProtectionView->setMdelegate(this);
    FormScreenSupport::placeForm(this, m_securityProtectionView);
}

void SetSecurityProtectionController::setQuestionWithIndex(qint64 index)
{
    if (m_securityProtectionView)
        m_securityProtectionView->endEditing();
    // The picker reports only the question, so the slot is kept here. For example, index 2 later
    // makes selectQuestionWith write questionTwoId and questionTwo.
    m_questinIndex = index;
    auto *picker = new SelectQuestionController;
    picker->setDelegate(this);
    // The picker gets the same form pointer, so a question picked for another slot a moment ago is
    // already greyed out there.
    picker->setBankInfoForm(m_bankInfoForm);
    // Without a navigation controller nothing would show or own the picker, so it is deleted at
    // once.
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(picker, true);
    else
        delete picker;
}

void SetSecurityProtectionController::selectQuestionWith(const QuestionList &question)
{
    // The text field is updated even when there is no form to write to.
    if (m_securityProtectionView)
        m_securityProtectionView->setTextFieldWithQuestion(question.theName, m_questinIndex);
    if (!m_bankInfoForm)
        return;
    switch (m_questinIndex) {
    case 1:
        m_bankInfoForm->questionOneId = question.tableId;
        m_bankInfoForm->questionOne = question.theName;
        break;
    case 2:
        m_bankInfoForm->questionTwoId = question.tableId;
        m_bankInfoForm->questionTwo = question.theName;
        break;
    case 3:
        m_bankInfoForm->questionThreeId = question.tableId;
        m_bankInfoForm->questionThree = question.theName;
        break;
    // An index outside 1–3, such as the initial 0, changes only the text field and not the form.
    default:
        break;
    }
}

void SetSecurityProtectionController::storeAnswers(const QString &answerOne, const QString &answerTwo,
                                                   const QString &answerThree)
{
    if (!m_bankInfoForm)
        return;
    m_bankInfoForm->answerOne = answerOne;
    m_bankInfoForm->answerTwo = answerTwo;
    m_bankInfoForm->answerThree = answerThree;
}

void SetSecurityProtectionController::conformSecurityWithAnswerOne(const QString &answerOne, const QString &answerTwo,
                                                                   const QString &answerThree)
{
    // The answers go into the form before the delegate check. With no live delegate the form still
    // holds them, but the screen does not pop.
    storeAnswers(answerOne, answerTwo, answerThree);
    SetSecurityProtectionControllerDelegate *target = delegate();
    if (!target)
        return;
    target->setAllSecurityWith(m_bankInfoForm);
    if (NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void SetSecurityProtectionController::leftbarButtonItemOnclick(QObject *sender)
{
    Q_UNUSED(sender);
    // With no view there is nothing to read, so the screen only pops.
    if (m_securityProtectionView) {
        m_securityProtectionView->endEditing();
        // Typed answers are copied only while a delegate is alive. Picked questions are already in
        // the form either way.
        if (SetSecurityProtectionControllerDelegate *target = delegate()) {
            storeAnswers(LoginWidgets::fieldText(m_securityProtectionView->answerOneTextField()),
                         LoginWidgets::fieldText(m_securityProtectionView->answerTwoTextField()),
                         LoginWidgets::fieldText(m_securityProtectionView->answerThreeTextField()));
            target->backBaseInfoVC(m_securityProtectionView->fullAllQuestion());
        }
    }
    if (NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
