#pragma once

#include "platform/NavigationController.h"

// The navigation stack of each tab: a white bar, and every screen pushed above the
// root gets the back chevron (which pops it) and hides the tab bar.
class BaseNavigationController final : public NavigationController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BaseNavigationController)
public:
    explicit BaseNavigationController(ViewController *rootViewController, QObject *parent = nullptr);

    void pushViewController(ViewController *controller, bool animated) override;
    // The back chevron's action: pops the top screen, animated.
    void leftbarButtonItemOnclick(QObject *sender) override;
};
