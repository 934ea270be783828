/*
 * Runs the last forgotten-password step. On load it builds the password form and becomes its
 * delegate. The form's two digests are sent with the member id set by the step before. Success
 * shows a message and returns to the root screen; failure shows the reply's message and leaves the
 * form in place.
 */
#include "ForgetPasswordController.h"

#include "FormScreenSupport.h"
#include "MemberForgetPasswordThirdAPI.h"

#include "platform/NavigationController.h"
#include "ui/HUD.h"

ForgetPasswordController::ForgetPasswordController(QObject *parent)
    : ViewController(parent)
{
}

void ForgetPasswordController::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("forgetPasswordControllerView"));
    FormScreenSupport::setUpScreen(this, QStringLiteral("忘记密码"));
    setAutomaticallyAdjustsScrollViewInsets(false);
    // Created without a parent; placeForm adds it to a layout on this controller's view, which
    // makes the view its parent.
    m_checkPasswordView = new CheckPasswordView;
    m_checkPasswordView->setMdelegate(this);
    FormScreenSupport::placeForm(this, m_checkPasswordView);
}

void ForgetPasswordController::leftbarButtonItemOnclick(QObject *sender)
{
    Q_UNUSED(sender);
    if (NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void ForgetPasswordController::resetPasswordWithNewPwd(const QString &newPwd, const QString &conformPwd)
{
    HUD::showProgress(this, QStringLiteral("加载中..."));
    // setMemberId must have been called before this. The digests go out exactly as the form
    // produced them.
    auto *api = new MemberForgetPasswordThirdAPI(m_memberId, newPwd, conformPwd);
    api->startRequestWithCompletionBlockWithSuccess(
        [this](KXBaseRequest *, const QJsonObject &) {
            HUD::hideHud(this);
            // Shown on the key window rather than on this view, so it stays visible while the
            // stack pops.
            HUD::showSuccessMessageOnKeyWindow(QStringLiteral("修改成功"), 1);
            NavigationController *navigation = navigationController();
            // Only from the top of the stack: a screen already left takes nobody back.
            if (navigation && navigation->topViewController() == this)
                navigation->popToRootViewControllerAnimated(true);
        },
        [this](KXBaseRequest *, const QString &message) { HUD::showErrorMessage(this, message, 1); }, this);
}
