/*
 * Runs the login-password change. viewDidLoad builds the form and shows it as a page with this
 * object as its delegate. When the form hands over two digests, this object sends the update
 * request; on success it shows the reply's info and leaves the page, and on failure it shows the
 * error.
 */
#include "ModifyLoginPasswordVC.h"

#include "MemberUpdateLoginPasswordAPI.h"
#include "MemberUpdateLoginPasswordModel.h"
#include "SecurityFormParts.h"
#include "SecurityStyle.h"

#include "platform/NavigationController.h"
#include "ui/HUD.h"

ModifyLoginPasswordVC::ModifyLoginPasswordVC(QObject *parent) : ViewController(parent) {}

void ModifyLoginPasswordVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    initialViews();
}

void ModifyLoginPasswordVC::initialViews()
{
    m_modifyLoginPasswordView = new ModifyLoginPasswordView;
    // The delegate is set before the form is shown, so a save tap always reaches this object.
    m_modifyLoginPasswordView->setMdelegate(this);
    SecurityFormParts::showFormAsPage(this, QStringLiteral("modifyLoginPasswordPage"),
                                      QStringLiteral("修改登录密码"), m_modifyLoginPasswordView);
}

void ModifyLoginPasswordVC::saveNewLoginPasswordWith(const QString &safePwd, const QString &loginPwd)
{
    HUD::showProgress(this);
    // The request's constructor takes the login password first and the safe password second, the
    // reverse of the delegate call's order.
    auto *api = new MemberUpdateLoginPasswordAPI(loginPwd, safePwd);
    api->startRequestWithCompletionBlockWithSuccess(
        [this](KXBaseRequest *, const QJsonObject &responseObject) {
            const MemberUpdateLoginPasswordModel model(responseObject);
            HUD::hideHud(this);
            HUD::showSuccessMessageOnKeyWindow(model.info, SecurityStyle::kReplyMessageSeconds);
            NavigationController *navigation = navigationController();
            // Pops only while this page is still on top, so a page pushed over it in the meantime
            // is not the one removed.
            if (navigation && navigation->topViewController() == this)
                navigation->popViewControllerAnimated(true);
        },
        [this](KXBaseRequest *, const QString &message) {
            // The error message shows on this page, and the page stays put so the member can try
            // again.
            HUD::showErrorMessage(this, message, SecurityStyle::kReplyMessageSeconds);
        },
        this);
}
