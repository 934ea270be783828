#pragma once

#include "platform/PushClient.h"
#include "platform/Window.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class CustomAlertView;

// The application delegate: the launch (a window with the login screen, the push client,
// the crash reporter, the keyboard manager, notification registration, the constant
// lists), the time away and the lock screen, the forced logout on a logout push, the
// member's own logout, and the hand-over of push payloads to the push router.
class AppDelegate final : public QObject, public PushClientDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppDelegate)
public:
    static constexpr const char *kLockTimeKey = "lockTime";
    static constexpr int kLockAfterSeconds = 3600;
    // The push client starts, the constant lists are asked for and the cached font faces are
    // checked whole once the first frame has painted, at the latest this long after launch.
    static constexpr int kAfterFirstFrameLatestMs = 1000;

    explicit AppDelegate(QObject *parent = nullptr);
    ~AppDelegate() override;

    // The delegate of the running application (the last one made), or null.
    static AppDelegate *sharedDelegate();

    Window *window() const { return m_window; }
    void setWindow(Window *window) { m_window = window; }

    // The launch sequence; returns true.
    bool didFinishLaunchingWithOptions();

    void applicationWillResignActive() {}
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void applicationDidBecomeActive();
    void applicationWillTerminate() {}
    // Keyboards of other vendors are never offered.
    bool shouldAllowExtensionPointIdentifier(const QString &identifier) const;

    // The device token's description ("<xxxxxxxx xxxxxxxx ...>") reaches the push client
    // as its digits alone; a failed registration hands over the empty text.
    void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray &deviceToken);
    void didFailToRegisterForRemoteNotificationsWithError(const QString &error);
    static QString deviceTokenDescription(const QByteArray &deviceToken);
    static QString deviceTokenString(const QString &description);

    // The keyboard manager and the crash reporter at once; the push client after the first
    // frame (startPushClient()).
    void registerThirdPart();
    void registerUserNotification();
    void registerLocalObserver();
    // Going to the background stores the time; coming back after more than an hour
    // with a member logged in shows the lock screen.
    void openLockScreenVCWithEnterBackground(bool enterBackground);
    // The logout push: the alert "您的账号已在别处登录！" while a member is logged in and
    // the lock screen is not showing.
    void didReceiveLogoutNotification();
    // The forced-logout alert has closed: the session ends, or, where the keychain keeps its
    // token, goes on with "退出登录失败".
    void alertViewDidDismissWithButtonIndex(qint64 buttonIndex);

    // PushClientDelegate
    void pushClientDidRegisterClient(const QString &clientId) override;
    void pushClientDidOccurError(const QString &error) override;
    void pushClientDidReceivePayload(const QString &payloadId, const QString &taskId, const QString &messageId,
                                     bool offLine, const QString &appId) override;
    // A payload's bytes as the text handed to the push router: UTF-8, a byte-order mark
    // before it kept for the router's reader; null when the bytes are no UTF-8.
    static QString pushPayloadText(const QByteArray &payload);
    // The payloads of one turn are stored in one transaction.
    void pushClientWillReceivePayloads() override;
    void pushClientDidReceivePayloads() override;

    // The member's own logout (home header, profile editor): tells the service, then
    // ends the session; on failure the member stays logged in (and is told "退出登录失败"
    // where the service agreed but the keychain keeps the token).
    void logout();
    // Fetches the feedback types and report reasons into the session.
    void requestConstantList();

    // Puts a new navigation stack with the login screen into the window (the session's
    // "show login" step after a logout).
    void showLoginScreen();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // A lock screen was asked for (also when none can be shown yet).
    void lockScreenRequested();

private:
    void showLockScreen();
    void finishLaunchingAfterFirstFrame();
    void runAfterFirstFrameWork();
    void startPushClient();

    QPointer<Window> m_window;
    QPointer<CustomAlertView> m_forcedLogoutAlert; // one at a time, however many pushes come
    bool m_afterFirstFramePending = false;
    bool m_pushBatchOpen = false; // the store batch of the push client's turn, not yet ended
};
