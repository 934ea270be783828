/*
 * Runs the second activation step on the form handed over by step 1. The view's delegate calls
 * copy the base fields into that shared form. The security-question screen is given the same form
 * and reports back through setAllSecurityWith. Once the server accepts the e-mail and account, the
 * form is handed on to the safe-password step.
 */
#include "PerfectBaseInfoController.h"

#include "FormScreenSupport.h"
#include "MemberActivateCheckSecondApi.h"
#include "SafePasswordVerityController.h"

#include "extensions/NavigationCategories.h"
#include "platform/NavigationController.h"
#include "ui/HUD.h"

PerfectBaseInfoController::PerfectBaseInfoController(QObject *parent)
    : ViewController(parent)
{
}

void PerfectBaseInfoController::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("perfectBaseInfoView"));
    FormScreenSupport::setUpScreen(this, QStringLiteral("完善资料"));
    setAutomaticallyAdjustsScrollViewInsets(false);
    m_baseInfoView = new BaseInfoFormView;
    m_baseInfoView->setMdelegate(this);
    FormScreenSupport::placeForm(this, m_baseInfoView);
}

void PerfectBaseInfoController::leftbarButtonItemOnclick(QObject *sender)
{
    Q_UNUSED(sender);
    if (NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void PerfectBaseInfoController::setSecurityProtection()
{
    if (m_baseInfoView)
        m_baseInfoView->endEditing();
    auto *questions = new SetSecurityProtectionController;
    questions->setDelegate(this);
    // The question screen receives the wizard's form pointer, and setAllSecurityWith compares
    // against it to decide whether anything must be copied back.
    questions->setBankInfoForm(m_bankInfoForm);
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(questions, true);
    else
        delete questions;
}

void PerfectBaseInfoController::setAllSecurityWith(const BankInformationFormPtr &form)
{
    // The view's question mark is set to complete before any check, even when the form passed in
    // is null.
    if (m_baseInfoView)
        m_baseInfoView->setSafeQuestion(true);
    // There is nothing to copy if the given form is null, if this screen has no form, or if the
    // given form is this screen's own form. In the last case the answers are already in place.
    if (!form || !m_bankInfoForm || form == m_bankInfoForm)
        return;
    m_bankInfoForm->questionOneId = form->questionOneId;
    m_bankInfoForm->answerOne = form->answerOne;
    m_bankInfoForm->questionTwoId = form->questionTwoId;
    m_bankInfoForm->answerTwo = form->answerTwo;
    m_bankInfoForm->questionThreeId = form->questionThreeId;
    m_bankInfoForm->answerThree = form->answerThree;
}

void PerfectBaseInfoController::backBaseInfoVC(bool full)
{
    // The view's question mark follows the flag reported by the question screen when the member
    // goes back.
    if (m_baseInfoView)
        m_baseInfoView->setSafeQuestion(full);
}

void PerfectBaseInfoController::nextStepWith(const BankInformationFormPtr &form)
{
    // A screen opened without a form creates one so it can still collect fields; it then holds no
    // bank-card data.
    if (!m_bankInfoForm)
        m_bankInfoForm = std::make_shared<BankInformationForm>();
    // Only the five base fields are taken from the view's form; the question answers arrive
    // separately through setAllSecurityWith.
    m_bankInfoForm->realName = form->realName;
    m_bankInfoForm->userName = form->userName;
    m_bankInfoForm->email = form->email;
    m_bankInfoForm->identifyNumber = form->identifyNumber;
    m_bankInfoForm->aliPayNumber = form->aliPayNumber;
    HUD::showProgress(this, QStringLiteral("加载中..."));
    // The check uses the values just submitted. They are already stored in the form even if the
    // server rejects them, and a retry overwrites them.
    auto *api = new MemberActivateCheckSecondApi(form->email, form->aliPayNumber);
    api->startRequestWithCompletionBlockWithSuccess(
        [this](KXBaseRequest *, const QJsonObject &) {
            HUD::hideHud(this);
            auto *last = new SafePasswordVerityController;
            last->setBankInfoForm(m_bankInfoForm);
            if (NavigationController *navigation = navigationController())
                navigation->pushViewController(last, true);
            else
                delete last;
        },
        [this](KXBaseRequest *, const QString &message) { HUD::showErrorMessage(this, message); }, this);
}
