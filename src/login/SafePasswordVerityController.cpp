/*
 * Runs the last activation step. The screen shows the safe-password form; when the form reports
 * the hashed password, it is written into the shared wizard form and the activation request is
 * sent with that form. The reply handlers capture only a weak pointer to the screen and a snapshot
 * of the session, so they can finish the login or report an error whether or not the screen still
 * exists.
 */
#include "SafePasswordVerityController.h"

#include "FormScreenSupport.h"
#include "LoginLogging.h"
#include "MemberActivateModel.h"
#include "MemberActivateModelAPI.h"

#include "extensions/NavigationCategories.h"
#include "platform/Diagnostics.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/Window.h"
#include "session/MemberManager.h"
#include "shell/BaseTabBarController.h"
#include "ui/CustomAlertView.h"
#include "ui/HUD.h"

SafePasswordVerityController::SafePasswordVerityController(QObject *parent)
    : ViewController(parent)
{
}

SafePasswordVerityController::~SafePasswordVerityController()
{
    qCDebug(lcDiagnostics) << "SafePasswordVerityController dealloc";
}

void SafePasswordVerityController::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("safePasswordVerityControllerView"));
    FormScreenSupport::setUpScreen(this, QStringLiteral("完善资料"));
    setAutomaticallyAdjustsScrollViewInsets(false);
    m_safePasswordView = new SafePasswordVerityView;
    m_safePasswordView->setMdelegate(this);
    FormScreenSupport::placeForm(this, m_safePasswordView);
}

void SafePasswordVerityController::leftbarButtonItemOnclick(QObject *sender)
{
    Q_UNUSED(sender);
    if (NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void SafePasswordVerityController::activeAccount(const QString &safePassword)
{
    HUD::showProgress(this, QStringLiteral("加载中..."));
    // A form set through setBankInfoForm is reused and filled in; without one, a new empty form is
    // made here and kept.
    if (!m_bankInfoForm)
        m_bankInfoForm = std::make_shared<BankInformationForm>();
    m_bankInfoForm->safePassword = safePassword;

    // The activation counts for the session it was sent in, whether or not this screen
    // is still there; a session ended meanwhile (a forced logout) takes nothing from it.
    MemberManager *session = MemberManager::shareInstance();
    // Snapshot of the session at send time: the member as a weak reference, so the snapshot does
    // not keep it alive, whether one existed, and the token.
    const std::weak_ptr<Member> sentFor = session->member();
    const bool sentWithMember = bool(session->member());
    const QString sentWithToken = session->token();
    const QPointer<SafePasswordVerityController> screen(this);
    auto *api = new MemberActivateModelAPI(m_bankInfoForm);
    api->startRequestWithCompletionBlockWithSuccess(
        [screen, sentFor, sentWithMember, sentWithToken](KXBaseRequest *, const QJsonObject &responseObject) {
            MemberManager *current = MemberManager::shareInstance();
            // With a member at send time, the current member must be that very object; without
            // one, there must still be none. For example, a logout and a new login meanwhile give
            // a different pointer, so the reply is dropped.
            const bool sameMember = sentWithMember ? current->member() && current->member() == sentFor.lock()
                                                   : !current->member();
            if (!sameMember || current->token() != sentWithToken) {
                if (screen)
                    HUD::hideHud(screen.data());
                return;
            }
            const MemberActivateModel model(responseObject);
            // A "success" that names no member is a failure: the session and the wizard stay.
            if (!namesAMember(model.member)) {
                qCWarning(lcLogin) << "activation reply without a member refused";
                if (screen)
                    HUD::showErrorMessage(screen.data(), QStringLiteral("数据错误"), 1);
                else
                    HUD::showErrorMessageOnKeyWindow(QStringLiteral("数据错误"), 1);
                return;
            }
            if (screen)
                HUD::hideHud(screen.data());
            // The session gets its own copy of the reply's member.
            current->setMember(std::make_shared<Member>(*model.member));
            Screen::mainScreen()->setStatusBarStyle(Screen::StatusBarStyle::LightContent, true);
            if (Window *window = Screen::mainScreen()->keyWindow())
                window->setRootViewController(new BaseTabBarController);
            (new CustomAlertView(QString(), QStringLiteral("为了您的账户安全，请您及时修改密码"), nullptr,
                                 QStringLiteral("知道了"), {}))
                ->showWithBlock([](qint64) {});
        },
        [screen](KXBaseRequest *, const QString &message) {
            // Failures show only on the screen; with the screen gone, the error is dropped.
            if (screen)
                HUD::showErrorMessage(screen.data(), message, 1);
        });
}
