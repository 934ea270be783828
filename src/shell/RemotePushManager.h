#pragma once

#include "store/BadgeRefresh.h"

#include <QObject>
#include <QString>

class RemoteNotificationModel;

// Turns push payloads into what the rest of the client waits for: the alert sound (at
// most one every five seconds), the archive and evaluation flags, notification rows and
// badge counts, the member refresh, and one in-process notification per event.
// One process-wide instance; everything runs on the main thread.
class RemotePushManager final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RemotePushManager)
public:
    // In-process notification names (default centre, no object).
    // The three the badge managers post themselves are named by the store.
    static constexpr auto kPayAndGain = BadgeRefresh::kPayAndGain;
    static constexpr auto kTakeOver = BadgeRefresh::kTakeOver;
    static constexpr auto kHome = BadgeRefresh::kHome;
    static constexpr auto kArchive = "RemoteNotification_Archive";
    static constexpr auto kEvaluation = "RemoteNotification_Evaluation";
    static constexpr auto kValueChanged = "RemoteNotification_ValueChanged";
    static constexpr auto kPayPairedSuccess = "RemoteNotification_PayPairedSuccess";
    static constexpr auto kGainPairedSuccess = "RemoteNotification_GainPairedSuccess";
    static constexpr auto kLogout = "RemoteNotification_Logout";

    // User-defaults key of the last alert sound's time ("%f" seconds since 1970).
    static constexpr auto kAlertSoundKey = "AlertSound";
    static constexpr double kSoundInterval = 5.0;
    // The sound resource, relative to the resource root.
    static constexpr auto kSoundName = "AlertSoundBundle.bundle/voicemail";
    static constexpr auto kSoundType = "aiff";

    static constexpr int kMaxType = 26;

    static RemotePushManager *shareInstance();

    // The only entry: a payload's text (UTF-8 decoded) and the push client's offline flag.
    // Text that is not a JSON object is dropped without any effect.
    void handleRemotePushMessage(const QString &message, bool offLine);

    void handleArchiveRemoteMessage(const RemoteNotificationModel &model);
    void handleLogoutRemoteMessage(const RemoteNotificationModel &model);
    void handlePayAndGainOrderMessage(const RemoteNotificationModel &model);
    void handleTakeOverOrderMessage(const RemoteNotificationModel &model);
    void handleOtherOrderMessage(const RemoteNotificationModel &model);
    void handleHomeMessage(const RemoteNotificationModel &model);
    void handleEvaluationValueChanged(const RemoteNotificationModel &model);
    // Refreshes the logged-in member from the service, one refresh at a time; a reply
    // whose record is not that member's changes nothing and shows "数据错误".
    void handleMoneyAndTickesValueChanged(const RemoteNotificationModel &model);

    static void postNotificationWithName(const QString &name);
    // Plays the alert sound unless one was played less than five seconds ago (counted
    // from the whole seconds of the stored time).
    static void playMessageReceivedSound();

    // Types whose offline payloads come without a sound.
    static bool isSilentWhenOffline(int type);

    // True while a member refresh started by the router is running.
    bool isRefreshingMember() const { return m_refreshing; }

private:
    RemotePushManager() = default;
    static void playAlertSound();

    bool m_refreshing = false;
};
