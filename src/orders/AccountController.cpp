#include "AccountController.h"

#include "extensions/NavigationCategories.h"

#include <QWidget>

AccountController::AccountController(QObject *parent)
    : ViewController(parent)
{
}

void AccountController::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("accountView"));
    view()->setStyleSheet(QStringLiteral("#accountView { background: rgb(240, 239, 245); }"));
    view()->setAttribute(Qt::WA_StyledBackground);
    setCustomTitle(this, QStringLiteral("账户管理"));
}
