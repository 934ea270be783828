#include "HomeController.h"

#include "extensions/NavigationCategories.h"

#include <QWidget>

HomeController::HomeController(QObject *parent)
    : ViewController(parent)
{
}

void HomeController::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("homeView"));
    view()->setStyleSheet(QStringLiteral("#homeView { background: rgb(240, 239, 245); }"));
    view()->setAttribute(Qt::WA_StyledBackground);
    setCustomTitle(this, QStringLiteral("首页"));
}
