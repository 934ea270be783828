/*
 * Runs the first forgot-password screen: a progress header above the account-entry view, which
 * reports the typed account back through nextStepWithAccountNumber. That call sends the account in
 * a request behind a loading HUD. On success it pushes a CheckSecurityController that carries the
 * parsed reply.
 */
#include "CheckAccountController.h"

#include "CheckSecurityController.h"
#include "FormScreenSupport.h"
#include "MemberForgetPasswordFirstAPI.h"
#include "MemberForgetPasswordFirstModel.h"
#include "ResetPasswordHeaderView.h"

#include "platform/NavigationController.h"
#include "ui/HUD.h"

#include <QVBoxLayout>

CheckAccountController::CheckAccountController(QObject *parent)
    : ViewController(parent)
{
}

void CheckAccountController::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("checkAccountControllerView"));
    FormScreenSupport::setUpScreen(this, QStringLiteral("忘记密码"));
    initialViews();
}

void CheckAccountController::initialViews()
{
    m_headerView = new ResetPasswordHeaderView;
    m_headerView->setObjectName(QStringLiteral("headerView"));
    m_headerView->setFixedHeight(40);
    m_headerView->setProgress(0);
    m_checkAccountView = new CheckAccountView;
    m_checkAccountView->setDelegate(this);
    auto *layout = new QVBoxLayout(view());
    // Leaves 64 pixels free above the 40-high header; stretch 1 gives the account view all the
    // remaining height.
    layout->setContentsMargins(0, 64, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_headerView);
    layout->addWidget(m_checkAccountView, 1);
}

void CheckAccountController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // Shows the bar on every appearance, not only the first.
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false);
}

void CheckAccountController::leftbarButtonItemOnclick(QObject *sender)
{
    Q_UNUSED(sender);
    if (NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void CheckAccountController::nextStepWithAccountNumber(const QString &accountNumber)
{
    HUD::showProgress(this, QStringLiteral("加载中..."));
    auto *api = new MemberForgetPasswordFirstAPI(accountNumber);
    // Success hides the HUD and moves on; failure shows the returned message.
    api->startRequestWithCompletionBlockWithSuccess(
        [this](KXBaseRequest *, const QJsonObject &responseObject) {
            HUD::hideHud(this);
            // The next screen is created only after success; with no navigation controller to push
            // it onto, it is deleted.
            auto *next = new CheckSecurityController;
            next->setForgetPwdFirstModel(MemberForgetPasswordFirstModel(responseObject));
            if (NavigationController *navigation = navigationController())
                navigation->pushViewController(next, true);
            else
                delete next;
        },
        [this](KXBaseRequest *, const QString &message) { HUD::showErrorMessage(this, message, 1); }, this);
}
