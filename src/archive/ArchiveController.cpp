#include "ArchiveController.h"

#include "extensions/NavigationCategories.h"
#include "platform/Images.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/TabBarController.h"
#include "shell/ArchiveControllerHelper.h"
#include "shell/TabBarBadge.h"

#include <QWidget>

ArchiveController::ArchiveController(QObject *parent)
    : ViewController(parent)
{
    registerLocalNotificationObserver();
}

ArchiveController::~ArchiveController()
{
    removeLocalNotificationObserver();
}

void ArchiveController::registerLocalNotificationObserver()
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(this, QStringLiteral("RemoteNotification_Archive"),
                       [this](const Notification &) { didReceiveLocalNotification(); });
    center.addObserver(this, QStringLiteral("RemoteNotification_Evaluation"),
                       [this](const Notification &) { didReceiveLocalEvaluationNotification(); });
}

void ArchiveController::removeLocalNotificationObserver()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

void ArchiveController::viewDidLoad()
{
    ViewController::viewDidLoad();
    if (NavigationController *navigation = navigationController())
        configureNavigationBarBackgroundColor(navigation->navigationBar(), Qt::white);
    setCustomTitle(this, QStringLiteral("档案管理"), Qt::black);
    view()->setObjectName(QStringLiteral("archiveView"));
    view()->setStyleSheet(QStringLiteral("#archiveView { background: rgb(240, 239, 245); }"));
    view()->setAttribute(Qt::WA_StyledBackground);
    updateRightBarButtonStateWithMessage(ArchiveControllerHelper::isHaveArchiveMessageTag());
    updateEvaluationBadge(ArchiveControllerHelper::isHaveEvaluationMessageTag());
}

void ArchiveController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    Screen::mainScreen()->setStatusBarStyle(Screen::StatusBarStyle::Default, true);
}

void ArchiveController::didReceiveLocalNotification()
{
    updateRightBarButtonStateWithMessage(true);
}

void ArchiveController::didReceiveLocalEvaluationNotification()
{
    updateEvaluationBadge(true);
}

void ArchiveController::updateRightBarButtonStateWithMessage(bool message)
{
    setRightBackButtonImage(this, Images::named(message ? QStringLiteral("profile_message")
                                                        : QStringLiteral("profile_nomessage.png")));
    if (message)
        ArchiveControllerHelper::saveArchiveMessageTag();
    else
        ArchiveControllerHelper::deleteArchiveMessageTag();
    updateTabbarValue();
}

void ArchiveController::updateEvaluationBadge(bool badge)
{
    if (badge)
        ArchiveControllerHelper::saveEvaluationMessageTag();
    else
        ArchiveControllerHelper::deleteEvaluationMessageTag();
    updateTabbarValue();
}

void ArchiveController::updateTabbarValue()
{
    TabBarController *tabs = tabBarController();
    if (!tabs)
        return;
    if (ArchiveControllerHelper::isHaveTabbarMessageTag())
        TabBarBadge::showBadgeOnItemIndex(tabs->tabBar(), 3);
    else
        TabBarBadge::hideBadgeOnItemIndex(tabs->tabBar(), 3);
}

void ArchiveController::rightbarButtonItemOnclick(QObject *sender)
{
    Q_UNUSED(sender);
    updateRightBarButtonStateWithMessage(false);
}

void ArchiveController::didFinishLoadEvaluationFromServer()
{
    ArchiveControllerHelper::deleteEvaluationMessageTag();
    updateEvaluationBadge(false);
}
