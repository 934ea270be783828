/*
 * Records the requested notification types and answers every remote-registration request with a
 * deferred failure signal.
 */
#include "UserNotifications.h"

#include <QTimer>

UserNotifications *UserNotifications::sharedInstance()
{
    static UserNotifications *instance = new UserNotifications;
    return instance;
}

void UserNotifications::registerUserNotificationSettings(Types types)
{
    m_types = types;
}

void UserNotifications::registerForRemoteNotifications()
{
    // The zero-delay timer sends the failure on the next event-loop turn, so a connection made
    // right after this call still receives it.
    QTimer::singleShot(0, this, [this] {
        emit didFailToRegisterForRemoteNotificationsWithError(
            QStringLiteral("remote notifications are not available on this device"));
    });
}
