#include "FinanceController.h"

#include "extensions/NavigationCategories.h"
#include "platform/UserDefaults.h"

#include <QWidget>

FinanceController::FinanceController(QObject *parent)
    : ViewController(parent)
{
    UserDefaults::standardUserDefaults().removeObjectForKey(QLatin1String(kCurrentLocalTimeKey));
}

void FinanceController::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("financeView"));
    view()->setStyleSheet(QStringLiteral("#financeView { background: rgb(240, 239, 245); }"));
    view()->setAttribute(Qt::WA_StyledBackground);
    setCustomTitle(this, QStringLiteral("财务管理"));
}
