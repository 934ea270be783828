#include "AccountPayChildVC.h"

#include "AccountStyle.h"

#include <QWidget>

AccountPayChildVC::AccountPayChildVC(QObject *parent)
    : ViewController(parent)
{
}

void AccountPayChildVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("AccountPayChildVC"));
    AccountStyle::setBackgroundColor(view(), AccountStyle::kPageBackground);
}
