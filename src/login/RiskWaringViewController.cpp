/*
 * Hosts the risk statement as the whole white view, names itself its delegate, and turns the two
 * answers into navigation. Agreeing pushes the bank-card step animated, while declining pops this
 * screen without animation. Both do nothing without a navigation controller.
 */
#include "RiskWaringViewController.h"

#include "LoginStyle.h"
#include "LoginWidgets.h"
#include "PerfectBankcardInfoController.h"

#include "extensions/NavigationCategories.h"
#include "platform/NavigationController.h"

#include <QVBoxLayout>

RiskWaringViewController::RiskWaringViewController(QObject *parent)
    : ViewController(parent)
{
}

void RiskWaringViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("riskWaringControllerView"));
    LoginStyle::setBackgroundColor(view(), Qt::white);
    initialNavigationViews();
    initialViews();
}

void RiskWaringViewController::initialNavigationViews()
{
    setLeftBackButtontitle(this, QString());
    setCustomTitle(this, QStringLiteral("风险提示"), QColor(255, 94, 60), LoginWidgets::systemFont(20, true));
}

void RiskWaringViewController::initialViews()
{
    // Created without a parent; adding it to the layout reparents it into the controller's view.
    m_riskWaringView = new RiskWaringView;
    m_riskWaringView->setMdelegate(this);
    LoginStyle::setBackgroundColor(m_riskWaringView, Qt::white);
    // The margin-free layout fills the view edge to edge, so the scroll view resizes with it.
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_riskWaringView);
}

void RiskWaringViewController::leftbarButtonItemOnclick(QObject *sender)
{
    Q_UNUSED(sender);
}

void RiskWaringViewController::agressClause()
{
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(new PerfectBankcardInfoController, true);
}

void RiskWaringViewController::disagreeClause()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(false);
}
