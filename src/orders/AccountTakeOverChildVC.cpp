#include "AccountTakeOverChildVC.h"

#include "AccountStyle.h"

#include <QWidget>

AccountTakeOverChildVC::AccountTakeOverChildVC(QObject *parent)
    : ViewController(parent)
{
}

void AccountTakeOverChildVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("AccountTakeOverChildVC"));
    AccountStyle::setBackgroundColor(view(), AccountStyle::kPageBackground);
}
