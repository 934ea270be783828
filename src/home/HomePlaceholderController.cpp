/*
 * Shows an empty screen in the page colour with only the given title.
 */
#include "HomePlaceholderController.h"

#include "HomeStyle.h"

#include "extensions/NavigationCategories.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"

#include <QWidget>

HomePlaceholderController::HomePlaceholderController(const QString &title, QObject *parent)
    : ViewController(parent)
    , m_title(title)
{
}

void HomePlaceholderController::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("homePlaceholderView"));
    HomeStyle::setBackgroundColor(view(), HomeStyle::kPageBackground);
    setCustomTitle(this, m_title);
}

void HomePlaceholderController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
    // Set on every appearance, so the default style comes back whenever this screen returns to the
    // top.
    Screen::mainScreen()->setStatusBarStyle(Screen::StatusBarStyle::Default, true);
}
