#pragma once

#include "platform/TabBarController.h"

// The four-tab frame shown after login: home, account, finance and archive, each in its
// own BaseNavigationController. Item 1 carries the count of unread order notifications;
// item 3 gets a dot while the archive or evaluation flag is set (the archive tab alone
// takes it off).
class BaseTabBarController final : public TabBarController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BaseTabBarController)
public:
    explicit BaseTabBarController(QObject *parent = nullptr);
    ~BaseTabBarController() override;

    void viewDidLoad() override;

    // Recounts the account badge from the three order badge managers.
    void didReceiveLocalNotification();
    // Shows the dot on item 3 (never hides it).
    void didReceiveLocalArchiveNotification();

    // The badge text of a total: none up to 0, the number up to 99, "99+" above.
    static QString accountBadgeValue(qint64 total);

private:
    void initialization();
    void registerLocalNotificationObserver();
    void removeLocalNotificationObserver();
};
