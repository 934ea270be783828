/*
 * Hosts the security centre view and acts as its delegate. Each row call hands the matching change
 * screen to the navigation controller. As delegate of the bank-phone screen, it also receives a
 * new number and passes it on to the view.
 */
#include "SecurityCenterVC.h"

#include "BankRecommendPhoneVC.h"
#include "CancelAccountVC.h"
#include "ModifyLoginPasswordVC.h"
#include "ModifySafePasswordVC.h"
#include "ModifySecurityVC.h"
#include "SecurityCenterView.h"
#include "SecurityStyle.h"

#include "platform/NavigationController.h"
#include "session/MemberManager.h"

#include <QVBoxLayout>

SecurityCenterVC::SecurityCenterVC(QObject *parent) : ViewController(parent) {}

void SecurityCenterVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("securityCenterPage"));
    SecurityStyle::setBackgroundColor(view(), SecurityStyle::kPageBackground);
    setAutomaticallyAdjustsScrollViewInsets(false);
    m_securityCenterView = new SecurityCenterView(MemberManager::shareInstance()->member(), this);
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_securityCenterView);
}

void SecurityCenterVC::push(ViewController *controller)
{
    // Without a navigation controller the new screen is deleted here, since nothing else would
    // hold it.
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(controller, true);
    else
        delete controller;
}

void SecurityCenterVC::modifyBankPhone()
{
    auto *controller = new BankRecommendPhoneVC;
    // This makes a changed number come back through changeBankPhone.
    controller->setDelegate(this);
    push(controller);
}

void SecurityCenterVC::modifyLoginPassword()
{
    push(new ModifyLoginPasswordVC);
}

void SecurityCenterVC::modifySafePassword()
{
    push(new ModifySafePasswordVC);
}

void SecurityCenterVC::modifySecurity()
{
    push(new ModifySecurityVC);
}

void SecurityCenterVC::logoutCurrrentAccount()
{
    push(new CancelAccountVC);
}

void SecurityCenterVC::changeBankPhone(const QString &phone)
{
    // The pointer is null before viewDidLoad and after the view is destroyed.
    if (m_securityCenterView)
        m_securityCenterView->setBankPhone(phone);
}
