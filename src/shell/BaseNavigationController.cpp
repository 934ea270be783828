/*
 * A navigation stack that paints its bar white when it is built. On each push above the root, it
 * hides the bottom bar for the incoming screen and gives it a borderless 44 by 44 back button,
 * whose click pops the top screen with animation. The root screen and a null controller are handed
 * to the base push unchanged.
 */
#include "BaseNavigationController.h"

#include "extensions/NavigationCategories.h"
#include "platform/BarButtonItem.h"
#include "platform/Images.h"
#include "platform/NavigationItem.h"

#include <QIcon>
#include <QPixmap>
#include <QPushButton>

BaseNavigationController::BaseNavigationController(ViewController *rootViewController, QObject *parent)
    : NavigationController(rootViewController, parent)
{
    configureNavigationBarBackgroundColor(navigationBar(), Qt::white);
}

void BaseNavigationController::pushViewController(ViewController *controller, bool animated)
{
    // The root, which is pushed while the stack is still empty, and a null controller keep their
    // own left item and the tab bar. Every later screen is decorated before the base push.
    if (controller && !viewControllers().isEmpty()) {
        controller->setHidesBottomBarWhenPushed(true);
        auto *button = new QPushButton;
        button->setObjectName(QStringLiteral("backButton"));
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(44, 44);
        const QImage image = Images::named(QStringLiteral("ico_nav_back"));
        const QPixmap pixmap = QPixmap::fromImage(image);
        QIcon icon;
        // The same chevron when normal, highlighted and selected.
        icon.addPixmap(pixmap, QIcon::Normal, QIcon::Off);
        icon.addPixmap(pixmap, QIcon::Active, QIcon::Off);
        icon.addPixmap(pixmap, QIcon::Normal, QIcon::On);
        button->setIcon(icon);
        // The icon size is the image's device-independent size capped at the button on each side.
        // A 60×30 image gets a 44×30 icon size, while a 20×20 image keeps 20×20.
        button->setIconSize(image.deviceIndependentSize().toSize().boundedTo(QSize(44, 44)));
        button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; padding: 0px; }"));
        // The handler ignores its sender and pops whatever screen is on top when the click
        // arrives.
        connect(button, &QPushButton::clicked, this, [this, button] { leftbarButtonItemOnclick(button); });
        controller->navigationItem()->setLeftBarButtonItem(new BarButtonItem(button));
    }
    NavigationController::pushViewController(controller, animated);
}

void BaseNavigationController::leftbarButtonItemOnclick(QObject *sender)
{
    Q_UNUSED(sender);
    popViewControllerAnimated(true);
}
