/*
 * Runs the login screen: it builds the LoginView, registers itself as the view's delegate and
 * hides the navigation bar while the screen shows. loginWithNumber encrypts the credentials and
 * sends LoginMemberAPI. Its success handler maps the reply to LoginMemberModel and hands it to
 * loginSuccessBlock. That method stores the member, the token and the login code in the
 * MemberManager singleton, starts the four message managers and then navigates. resetPassword
 * pushes the account check screen.
 */
#include "LoginController.h"

#include "CheckAccountController.h"
#include "LoginMemberAPI.h"
#include "LoginMemberModel.h"
#include "LoginLogging.h"
#include "LoginStyle.h"
#include "LoginView.h"
#include "RiskWaringViewController.h"

#include "extensions/NavigationCategories.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/Window.h"
#include "session/DeviceKXExtends.h"
#include "session/Encrypt.h"
#include "session/MemberManager.h"
#include "shell/BaseTabBarController.h"
#include "store/GainOrderMessageManager.h"
#include "store/HomeMessageManager.h"
#include "store/PayOrderMessageManager.h"
#include "store/TakeOverOrderMessageManager.h"
#include "ui/HUD.h"

#include <QVBoxLayout>

LoginController::LoginController(QObject *parent)
    : ViewController(parent)
{
}

void LoginController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // The bar is coloured white here but hidden in viewWillAppear and shown again in
    // viewWillDisappear, so screens pushed from here get it back.
    if (NavigationController *navigation = navigationController())
        configureNavigationBarBackgroundColor(navigation->navigationBar(), Qt::white);
    view()->setObjectName(QStringLiteral("loginControllerView"));
    LoginStyle::setBackgroundColor(view(), QColor(255, 250, 250));
    initializeViews();
}

void LoginController::initializeViews()
{
    _loginView = new LoginView;
    // The view holds the controller weakly, and its taps reach loginWithNumber and resetPassword
    // through it.
    _loginView->setMdelegate(this);
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_loginView);
}

void LoginController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(true);
    // The QPointer is null until viewDidLoad has built the view; each appearance, including a
    // return from a pushed screen, empties the password.
    if (_loginView)
        _loginView->clearPasswordTextField();
    Screen::mainScreen()->setStatusBarStyle(Screen::StatusBarStyle::Default, true);
}

void LoginController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false);
}

void LoginController::loginWithNumber(const QString &number, const QString &password)
{
    HUD::showProgress(this, QStringLiteral("加载中..."));
    const QString clientId = MemberManager::shareInstance()->clientId();
    const QString identify = DeviceKXExtends::customIdentify();
    // Only the ciphertext, the client id and the identity go into the request; the number is
    // captured by the success handler to be stored as the login code.
    const QString ciphertext = Encrypt::getCiphertextFromNumber(number, password);

    auto *api = new LoginMemberAPI(ciphertext, clientId, identify);
    api->startRequestWithCompletionBlockWithSuccess(
        [this, number](KXBaseRequest *, const QJsonObject &responseObject) {
            const LoginMemberModel model(responseObject);
            loginSuccessBlock(model, number);
        },
        [this](KXBaseRequest *, const QString &message) { HUD::showErrorMessage(this, message, 1); },
        this);
}

void LoginController::loginSuccessBlock(const LoginMemberModel &model, const QString &inputLoginName)
{
    // A "success" that names no member is a failure: nothing is stored and the form stays.
    if (!namesAMember(model.member)) {
        qCWarning(lcLogin) << "login reply without a member refused";
        HUD::showErrorMessage(this, QStringLiteral("数据错误"), 1);
        return;
    }
    // Reached only with a member; the session gets its own copy, which outlives the local model.
    MemberManager *session = MemberManager::shareInstance();
    session->setMember(std::make_shared<Member>(*model.member));
    session->setToken(model.token);
    session->setLoginCode(inputLoginName);
    // The message managers start only on an accepted reply, after the session is stored.
    HomeMessageManager::shareInstance()->start();
    PayOrderMessageManager::shareInstance()->start();
    GainOrderMessageManager::shareInstance()->start();
    TakeOverOrderMessageManager::shareInstance()->start();
    HUD::hideHud(this);

    // A theState of 1 replaces the key window's root with the tab frame; any other value pushes
    // the risk warning on top of the login screen.
    if (model.member->theState == 1) {
        Screen::mainScreen()->setStatusBarStyle(Screen::StatusBarStyle::LightContent, true);
        if (Window *window = Screen::mainScreen()->keyWindow())
            window->setRootViewController(new BaseTabBarController);
        return;
    }
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(new RiskWaringViewController, true);
}

void LoginController::resetPassword()
{
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(new CheckAccountController, true);
}
