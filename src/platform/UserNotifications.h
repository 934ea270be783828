#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// The app's notification settings and its registration for remote notifications.
// This machine has no platform push service, so registering for remote notifications
// always ends in the failure report (no device token), on the next turn of the event
// loop; pushes arrive through PushClient's own transport instead.
class UserNotifications final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UserNotifications)
public:
    enum Type { None = 0, Badge = 1, Sound = 2, Alert = 4 };
    Q_DECLARE_FLAGS(Types, Type)
    Q_FLAG(Types)

    static UserNotifications *sharedInstance();

    void registerUserNotificationSettings(Types types);
    Types types() const { return m_types; }

    void registerForRemoteNotifications();
    bool isRegisteredForRemoteNotifications() const { return false; }

signals:
    void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray &deviceToken);
    void didFailToRegisterForRemoteNotificationsWithError(const QString &error);

private:
    UserNotifications() = default;
    Types m_types = None;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(UserNotifications::Types)
