/*
 * Runs the second forgotten-password step. On load it builds the question form from the first
 * step's model and becomes its delegate. The answers go out with that model's member id, and a
 * successful reply pushes the password screen for the member id the reply carries.
 */
#include "CheckSecurityController.h"

#include "ForgetPasswordController.h"
#include "FormScreenSupport.h"
#include "MemberForgetPasswordSecondAPI.h"
#include "MemberForgetPasswordSecondModel.h"

#include "platform/NavigationController.h"
#include "ui/HUD.h"

CheckSecurityController::CheckSecurityController(QObject *parent)
    : ViewController(parent)
{
}

void CheckSecurityController::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("checkSecurityControllerView"));
    FormScreenSupport::setUpScreen(this, QStringLiteral("忘记密码"));
    setAutomaticallyAdjustsScrollViewInsets(false);
    // The view copies the model when it is built, so setForgetPwdFirstModel must be called before
    // the view loads; later changes never reach the form.
    m_checkSecurityView = new CheckSecurityView(m_forgetPwdFirstModel);
    m_checkSecurityView->setMdelegate(this);
    FormScreenSupport::placeForm(this, m_checkSecurityView);
}

void CheckSecurityController::leftbarButtonItemOnclick(QObject *sender)
{
    Q_UNUSED(sender);
    if (NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void CheckSecurityController::nextStepWithAnswerOne(const QString &answerOne, const QString &answerTwo,
                                                    const QString &answerThree)
{
    HUD::showProgress(this, QStringLiteral("加载中..."));
    // The member id comes from the first step's model, and the three answers are passed in the
    // order the form gave them.
    auto *api = new MemberForgetPasswordSecondAPI(m_forgetPwdFirstModel.memberId, answerOne, answerTwo, answerThree);
    api->startRequestWithCompletionBlockWithSuccess(
        [this](KXBaseRequest *, const QJsonObject &responseObject) {
            HUD::hideHud(this);
            const MemberForgetPasswordSecondModel model(responseObject);
            auto *next = new ForgetPasswordController;
            next->setMemberId(model.memberId);
            // Without a navigation controller nothing takes the new screen, so it is deleted at
            // once.
            if (NavigationController *navigation = navigationController())
                navigation->pushViewController(next, true);
            else
                delete next;
        },
        [this](KXBaseRequest *, const QString &message) { HUD::showErrorMessage(this, message, 1); }, this);
}
