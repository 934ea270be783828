#pragma once

#include "platform/ViewController.h"

#include <QWidget>

// The root screen of the archive tab (tab 3). From its creation it follows the archive
// and evaluation pushes: it keeps the message icon and the two stored flags in step and
// is the one screen that takes the dot off the archive tab.
class ArchiveController final : public ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ArchiveController)
public:
    explicit ArchiveController(QObject *parent = nullptr);
    ~ArchiveController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void didReceiveLocalNotification();
    void didReceiveLocalEvaluationNotification();
    // The message icon ("profile_message" when there is a message), the flag, the tab dot.
    void updateRightBarButtonStateWithMessage(bool message);
    // The evaluation flag and the tab dot.
    void updateEvaluationBadge(bool badge);
    // Shows the dot on tab 3 while either flag is set, else removes it.
    void updateTabbarValue();
    // The message icon: the member opens the messages.
    void rightbarButtonItemOnclick(QObject *sender) override;
    // The evaluation history has loaded: its news have been seen.
    void didFinishLoadEvaluationFromServer();

private:
    void registerLocalNotificationObserver();
    void removeLocalNotificationObserver();
};
