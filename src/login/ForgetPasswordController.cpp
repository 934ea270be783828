#include "ForgetPasswordController.h"

#include "ForgetPasswordSupport.h"
#include "MemberForgetPasswordThirdAPI.h"

#include "platform/NavigationController.h"
#include "ui/HUD.h"

#include <QVBoxLayout>

ForgetPasswordController::ForgetPasswordController(QObject *parent)
    : ViewController(parent)
{
}

void ForgetPasswordController::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("forgetPasswordControllerView"));
    ForgetPasswordSupport::setUpScreen(this);
    setAutomaticallyAdjustsScrollViewInsets(false);
    m_checkPasswordView = new CheckPasswordView;
    m_checkPasswordView->setMdelegate(this);
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 64, 0, 0);
    layout->addWidget(m_checkPasswordView);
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
    auto *api = new MemberForgetPasswordThirdAPI(m_memberId, newPwd, conformPwd);
    api->startRequestWithCompletionBlockWithSuccess(
        [this](KXBaseRequest *, const QJsonObject &) {
            HUD::showSuccessMessage(this, QStringLiteral("修改成功"), 1);
            NavigationController *navigation = navigationController();
            // Only from the top of the stack: a screen already left takes nobody back.
            if (navigation && navigation->topViewController() == this)
                navigation->popToRootViewControllerAnimated(true);
        },
        [this](KXBaseRequest *, const QString &message) { HUD::showErrorMessage(this, message, 1); }, this);
}
