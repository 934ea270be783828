/*
 * Drives the application's life. didFinishLaunchingWithOptions installs the login handler on the
 * session, connects the application's state signals, builds the window rooted at the login screen,
 * and defers the push client and the constant-list request until the window first paints. Going to
 * the background stamps a time in the user defaults, and coming back shows the lock screen when a
 * logged-in member was away longer than kLockAfterSeconds. A logout notification shows one alert
 * whose dismissal ends the session. Push payloads that arrive together are wrapped in a database
 * batch, opened and closed by the push client's callbacks.
 */
#include "AppDelegate.h"

#include "LockScreenView.h"
#include "RemotePushManager.h"
#include "ShellLogging.h"

#include "login/LoginController.h"
#include "network/AppConfig.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/CrashReporter.h"
#include "platform/Keyboard.h"
#include "platform/KeyboardManager.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Paths.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"
#include "platform/UserNotifications.h"
#include "platform/Window.h"
#include "session/ConstantListAPI.h"
#include "session/ConstantListModel.h"
#include "session/LogoutApi.h"
#include "session/MemberManager.h"
#include "session/OutcomeOwner.h"
#include "store/DatabaseQueue.h"
#include "ui/CustomAlertView.h"
#include "ui/HUD.h"


#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QStringDecoder>
#include <QTimer>

#include <utility>

namespace {
// The delegate that sharedDelegate returns. The constructor sets it, and only the destructor of
// that same instance clears it.
AppDelegate *g_delegate = nullptr;

// Runs its action once, when the alert it watches has closed (hidden at the end of its
// closing animation).
class DismissWatcher final : public QObject
{
public:
    // Parented to the alert, so the watcher is deleted with the alert if its action never runs.
    DismissWatcher(CustomAlertView *alert, std::function<void()> action)
        : QObject(alert)
        , m_alert(alert)
        , m_action(std::move(action))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A Hide event alone is not enough: the action waits until the alert no longer reports
        // itself showing. The emptied m_action then keeps it from running twice.
        if (watched == m_alert && event->type() == QEvent::Hide && m_action && !m_alert->isShowing()) {
            // The action is moved out before deleteLater and the call, so any later Hide finds
            // m_action empty.
            const std::function<void()> action = std::exchange(m_action, nullptr);
            deleteLater();
            action();
        }
        return false;
    }

private:
    CustomAlertView *m_alert;
    std::function<void()> m_action;
};
} // namespace

AppDelegate::AppDelegate(QObject *parent)
    : QObject(parent)
{
    // The most recently constructed delegate becomes the shared one.
    g_delegate = this;
}

AppDelegate::~AppDelegate()
{
    // Removes the first-frame filter in case the window never painted before destruction.
    qApp->removeEventFilter(this);
    NotificationCenter::defaultCenter().removeObserver(this);
    PushClient::sharedClient()->stop();
    // Gone in the middle of a turn's payloads: what they stored is committed.
    if (std::exchange(m_pushBatchOpen, false))
        DatabaseQueue::endBatch();
    // Only the shared delegate clears the global pointer and the login handler, whose lambda
    // captures this.
    if (g_delegate == this) {
        g_delegate = nullptr;
        MemberManager::shareInstance()->setShowLoginHandler({});
    }
    // The delegate owns the window. When the QPointer is already null, this deletes nothing.
    delete m_window.data();
}

AppDelegate *AppDelegate::sharedDelegate()
{
    return g_delegate;
}

bool AppDelegate::didFinishLaunchingWithOptions()
{
    // The session is the request layer's source of built-in parameters from the first request on.
    MemberManager *session = MemberManager::shareInstance();
    // The handler captures this, and the destructor removes it again.
    session->setShowLoginHandler([this] { showLoginScreen(); });

    Application &application = Application::sharedApplication();
    connect(&application, &Application::willResignActive, this, &AppDelegate::applicationWillResignActive);
    connect(&application, &Application::didEnterBackground, this, &AppDelegate::applicationDidEnterBackground);
    connect(&application, &Application::willEnterForeground, this, &AppDelegate::applicationWillEnterForeground);
    connect(&application, &Application::didBecomeActive, this, &AppDelegate::applicationDidBecomeActive);
    Screen *screen = Screen::mainScreen();
    m_window = new Window(screen->bounds());
    m_window->setRootViewController(new NavigationController(new LoginController));

    // Only a stamp left by an earlier run can be present here. Dropping it means the first return
    // to the foreground after launch cannot show the lock screen.
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    // Only an existing stamp is removed: writing the defaults file is not free at launch.
    if (defaults.hasKey(QLatin1String(kLockTimeKey)))
        defaults.removeObjectForKey(QLatin1String(kLockTimeKey));
    registerLocalObserver();
    registerThirdPart();
    registerUserNotification();
    m_window->makeKeyAndVisible();
    // Called after makeKeyAndVisible, so the paint the filter waits for can happen.
    finishLaunchingAfterFirstFrame();
    // The badge is cleared at launch and again on every activation.
    application.setApplicationIconBadgeNumber(0);
    return true;
}

void AppDelegate::applicationDidEnterBackground()
{
    openLockScreenVCWithEnterBackground(true);
}

void AppDelegate::applicationWillEnterForeground()
{
    openLockScreenVCWithEnterBackground(false);
}

void AppDelegate::applicationDidBecomeActive()
{
    Application::sharedApplication().setApplicationIconBadgeNumber(0);
}

bool AppDelegate::shouldAllowExtensionPointIdentifier(const QString &identifier) const
{
    Q_UNUSED(identifier);
    // Every extension point identifier is refused.
    return false;
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray &deviceToken)
{
    // The bytes are first formatted as bracketed, grouped hex, then stripped back to continuous
    // lower-case hex.
    PushClient::sharedClient()->registerDeviceToken(deviceTokenString(deviceTokenDescription(deviceToken)));
}

void AppDelegate::didFailToRegisterForRemoteNotificationsWithError(const QString &error)
{
    qCInfo(lcShell) << "no device token:" << error;
    // On failure the push client is given an empty token.
    PushClient::sharedClient()->registerDeviceToken(QStringLiteral(""));
}

QString AppDelegate::deviceTokenDescription(const QByteArray &deviceToken)
{
    // The platform's description of bytes: hexadecimal in groups of four bytes, in brackets.
    QString text = QStringLiteral("<");
    const QByteArray hex = deviceToken.toHex();
    // Eight hex digits per group: six bytes give "<0a1b2c3d 4e5f>", and an empty token gives "<>".
    for (qsizetype i = 0; i < hex.size(); i += 8) {
        if (i > 0)
            text += QLatin1Char(' ');
        text += QString::fromLatin1(hex.mid(i, 8));
    }
    return text + QLatin1Char('>');
}

QString AppDelegate::deviceTokenString(const QString &description)
{
    qsizetype begin = 0;
    qsizetype end = description.size();
    const auto isBracket = [](QChar c) { return c == QLatin1Char('<') || c == QLatin1Char('>'); };
    // Strips any run of angle brackets at either end, then every space: "<0a1b2c3d 4e5f>" becomes
    // "0a1b2c3d4e5f", and "<>" becomes empty.
    while (begin < end && isBracket(description.at(begin)))
        ++begin;
    while (end > begin && isBracket(description.at(end - 1)))
        --end;
    QString token = description.mid(begin, end - begin);
    token.remove(QLatin1Char(' '));
    return token;
}

void AppDelegate::registerThirdPart()
{
    KeyboardManager &keyboard = KeyboardManager::sharedManager();
    keyboard.setEnable(true);
    keyboard.setShouldResignOnTouchOutside(true);
    keyboard.setShouldToolbarUsesTextFieldTintColor(true);
    keyboard.setEnableAutoToolbar(false);

    // A run kept in memory writes no report into the data folder: a crash ends it without one.
    if (Paths::inMemoryReason().isEmpty())
        CrashReporter::startWithDirectory(QDir(Paths::caches()).filePath(QStringLiteral("CrashReports")));
    else
        CrashReporter::stop();
}

void AppDelegate::registerUserNotification()
{
    UserNotifications *notifications = UserNotifications::sharedInstance();
    notifications->registerUserNotificationSettings(UserNotifications::Badge | UserNotifications::Sound
                                                    | UserNotifications::Alert);
    // UniqueConnection keeps a repeated registration from delivering the token twice.
    connect(notifications, &UserNotifications::didRegisterForRemoteNotificationsWithDeviceToken, this,
            &AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken, Qt::UniqueConnection);
    connect(notifications, &UserNotifications::didFailToRegisterForRemoteNotificationsWithError, this,
            &AppDelegate::didFailToRegisterForRemoteNotificationsWithError, Qt::UniqueConnection);
    // Both signals are connected before the request, so an answer given during the call still
    // reaches the delegate.
    notifications->registerForRemoteNotifications();
}

void AppDelegate::registerLocalObserver()
{
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("RemoteNotification_Logout"),
                                                    [this](const Notification &) { didReceiveLogoutNotification(); });
}

void AppDelegate::openLockScreenVCWithEnterBackground(bool enterBackground)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    const double now = Clock::timeIntervalSince1970();
    // Going to the background only stamps the time and flushes it; the check runs on the way back.
    if (enterBackground) {
        defaults.setObject(now, QLatin1String(kLockTimeKey));
        defaults.synchronize();
        return;
    }
    // No stamp means no background entry since launch, because the launch removed any earlier one.
    if (!defaults.hasKey(QLatin1String(kLockTimeKey)))
        return;
    MemberManager *session = MemberManager::shareInstance();
    if (!session->member())
        return;
    // Strictly more than kLockAfterSeconds locks, and exactly equal does not. While the session's
    // lock flag is set, no second lock screen is shown. The stamp stays until the next background
    // entry overwrites it.
    const double away = now - defaults.doubleForKey(QLatin1String(kLockTimeKey));
    if (away > kLockAfterSeconds && !session->openLockScreen())
        showLockScreen();
}

void AppDelegate::didReceiveLogoutNotification()
{
    MemberManager *session = MemberManager::shareInstance();
    // Ignored with no member or while the lock flag is set, and also while an earlier
    // forced-logout alert is still showing, so repeated notifications show one alert.
    if (!session->member() || session->openLockScreen())
        return;
    if (m_forcedLogoutAlert && m_forcedLogoutAlert->isShowing())
        return;
    auto *alert = new CustomAlertView(QString(), QStringLiteral("您的账号已在别处登录！"), nullptr, QString(),
                                      {QStringLiteral("知道了")});
    m_forcedLogoutAlert = alert;
    alert->setObjectName(QStringLiteral("forcedLogoutAlert"));
    // Both are guarded, since the alert's callback may run after the delegate or the alert is
    // gone.
    QPointer<AppDelegate> self(this);
    QPointer<CustomAlertView> shown(alert);
    // When the alert is already gone at the tap, the session ends at once instead of after the
    // closing animation.
    alert->showWithBlock([self, shown](qint64 index) {
        // The tap starts the alert's closing; the session ends once it has closed.
        if (shown)
            shown->installEventFilter(new DismissWatcher(shown, [self, index] {
                if (self)
                    self->alertViewDidDismissWithButtonIndex(index);
            }));
        else if (self)
            self->alertViewDidDismissWithButtonIndex(index);
    });
}

void AppDelegate::alertViewDidDismissWithButtonIndex(qint64 buttonIndex)
{
    Q_UNUSED(buttonIndex);
    // A session whose token the keychain keeps goes on: the member is not shown the login.
    if (!MemberManager::logout() && m_window)
        HUD::showErrorMessage(m_window.data(), QStringLiteral("退出登录失败"));
    // The keyboard is dismissed whether or not the logout succeeded.
    Keyboard::resignFirstResponder();
}

void AppDelegate::pushClientDidRegisterClient(const QString &clientId)
{
    // The client id is kept in memory only; the session does not store it on disk.
    MemberManager::shareInstance()->setClientId(clientId);
}

void AppDelegate::pushClientDidOccurError(const QString &error)
{
    // Push client errors are ignored.
    Q_UNUSED(error);
}

void AppDelegate::pushClientDidReceivePayload(const QString &payloadId, const QString &taskId,
                                              const QString &messageId, bool offLine, const QString &appId)
{
    Q_UNUSED(taskId);
    Q_UNUSED(messageId);
    Q_UNUSED(appId);
    const QByteArray payload = PushClient::sharedClient()->retrivePayloadById(payloadId);
    // A null payload is dropped before it is decoded or routed.
    if (payload.isNull())
        return;
    RemotePushManager::shareInstance()->handleRemotePushMessage(pushPayloadText(payload), offLine);
}

QString AppDelegate::pushPayloadText(const QByteArray &payload)
{
    // A mark before the payload is kept: the payload reader skips one, so that two are malformed.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decoder(payload);
    // Bytes that are no UTF-8 give no text, which the router ignores like any bad payload.
    return decoder.hasError() ? QString() : text;
}

void AppDelegate::pushClientWillReceivePayloads()
{
    // The flag is set with the batch, so the destructor or the closing callback ends the batch
    // that was opened.
    m_pushBatchOpen = true;
    DatabaseQueue::beginBatch();
}

void AppDelegate::pushClientDidReceivePayloads()
{
    // Ends the batch only when one is open; a closing callback with no opening one does nothing.
    if (std::exchange(m_pushBatchOpen, false))
        DatabaseQueue::endBatch();
}

void AppDelegate::showLockScreen()
{
    // The signal goes out before the lock view appears, so listeners react first.
    emit lockScreenRequested();
    // The lock screen's window owns it once shown.
    (new LockScreenView)->showAnimation();
}

void AppDelegate::logout()
{
    // The HUD is shown only when a window exists. The handlers check the QPointer because the
    // window may be gone when the reply arrives.
    Window *window = m_window;
    if (window)
        HUD::showProgress(window);
    QPointer<Window> guard(window);
    // Taken before sending, so the reply acts on the session that asked and not on a later one.
    const OutcomeOwner asker = OutcomeOwner::current();
    auto *api = new LogoutApi;
    api->startRequestWithCompletionBlockWithSuccess(
        [guard, asker](KXBaseRequest *, const QJsonObject &) {
            if (guard)
                HUD::hideHud(guard.data());
            // A late answer ends the asker's session, not the one of whoever logged in since;
            // one whose token the keychain keeps goes on, and the member is told.
            if (!asker.logoutIfCurrent() && asker.member() && guard)
                HUD::showErrorMessage(guard.data(), QStringLiteral("退出登录失败"));
        },
        [guard](KXBaseRequest *, const QString &message) {
            // On failure the session stays, and the service's message is shown over the window.
            if (guard)
                HUD::showErrorMessage(guard.data(), message);
        });
}

void AppDelegate::finishLaunchingAfterFirstFrame()
{
    // Listening for push messages and setting up the network cost the first frame a few
    // milliseconds, and neither is needed to show the login screen: both start once the
    // window has painted (or after a second, should it not paint).
    m_afterFirstFramePending = true;
    qApp->installEventFilter(this);
    // A fallback after kAfterFirstFrameLatestMs. The first paint or the timer, whichever comes
    // first, runs the work, and the pending flag stops the other.
    QTimer::singleShot(kAfterFirstFrameLatestMs, this, [this] { runAfterFirstFrameWork(); });
}

void AppDelegate::runAfterFirstFrameWork()
{
    // Runs only once, although both the paint path and the timer call it.
    if (!m_afterFirstFramePending)
        return;
    m_afterFirstFramePending = false;
    // The filter is removed because no paint needs watching any more.
    qApp->removeEventFilter(this);
    startPushClient();
    requestConstantList();
}

void AppDelegate::startPushClient()
{
    PushClient::sharedClient()->startWithAppId(AppConfig::pushAppId(), AppConfig::pushAppKey(),
                                               AppConfig::pushAppSecret(), this, AppConfig::pushSocket());
}

bool AppDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // Only paints of the window or its descendants count, and isWidgetType is checked before the
    // static_cast. Several paints may queue several calls, which the pending flag reduces to one.
    if (m_afterFirstFramePending && event->type() == QEvent::Paint && m_window && watched->isWidgetType()
        && (watched == m_window || m_window->isAncestorOf(static_cast<QWidget *>(watched)))) {
        // After the whole paint pass, not inside it.
        QMetaObject::invokeMethod(this, &AppDelegate::runAfterFirstFrameWork, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void AppDelegate::requestConstantList()
{
    auto *api = new ConstantListAPI;
    api->startRequestWithCompletionBlockWithSuccess(
        [](KXBaseRequest *, const QJsonObject &responseObject) {
            // The lists are replaced with whatever the model parsed, even when empty. A failed
            // request leaves them as they were.
            const ConstantListModel model(responseObject);
            MemberManager *session = MemberManager::shareInstance();
            session->setFeedbackTypeList(model.feedbackTypeList);
            session->setOrderReportTypeList(model.orderReportTypeList);
        },
        [](KXBaseRequest *, const QString &) {});
}

void AppDelegate::showLoginScreen()
{
    Window *window = m_window;
    if (!window)
        return;
    // Any other key window gives up key status first, so the main window can become key.
    for (Window *other : Screen::mainScreen()->windows()) {
        if (other != window && other->isKeyWindow())
            other->resignKeyWindow();
    }
    if (!window->isKeyWindow())
        window->makeKeyAndVisible();
    // The root is cleared and then set to a new stack rooted at the login screen, so no screen of
    // the ended session remains as root.
    window->setRootViewController(nullptr);
    window->setRootViewController(new NavigationController(new LoginController));
}
