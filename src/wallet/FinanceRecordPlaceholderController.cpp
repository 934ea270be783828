/*
 * A titled, empty screen: once its view loads, it gets the page background and the title given at
 * construction, and shows nothing else.
 */
#include "FinanceRecordPlaceholderController.h"

#include "FinanceStyle.h"

#include "extensions/NavigationCategories.h"

#include <QWidget>

FinanceRecordPlaceholderController::FinanceRecordPlaceholderController(const QString &title, QObject *parent)
    : ViewController(parent)
    , m_screenTitle(title)
{
}

void FinanceRecordPlaceholderController::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("financeRecordPlaceholderView"));
    FinanceStyle::setBackgroundColor(view(), FinanceStyle::kPageBackground);
    setCustomTitle(this, m_screenTitle);
}
