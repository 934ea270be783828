#include "CheckAccountController.h"

#include "LoginStyle.h"

#include "extensions/NavigationCategories.h"
#include "platform/Images.h"
#include "platform/NavigationController.h"

CheckAccountController::CheckAccountController(QObject *parent)
    : ViewController(parent)
{
}

void CheckAccountController::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("checkAccountView"));
    LoginStyle::setBackgroundColor(view(), LoginStyle::kPageBackground);
    setCustomTitle(this, QStringLiteral("忘记密码"), Qt::black);
    setLeftBackButtonImage(this, Images::named(QStringLiteral("ico_nav_back.png")));
}

void CheckAccountController::leftbarButtonItemOnclick(QObject *sender)
{
    Q_UNUSED(sender);
    if (NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
