#include "AccountGainChildVC.h"

#include "AccountStyle.h"

#include <QWidget>

AccountGainChildVC::AccountGainChildVC(QObject *parent)
    : ViewController(parent)
{
}

void AccountGainChildVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("AccountGainChildVC"));
    AccountStyle::setBackgroundColor(view(), AccountStyle::kPageBackground);
}
