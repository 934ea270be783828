#include "RiskWaringViewController.h"

#include "LoginStyle.h"
#include "PillButton.h"

#include "extensions/NavigationCategories.h"
#include "platform/NavigationController.h"

#include <QApplication>
#include <QLabel>

RiskWaringViewController::RiskWaringViewController(QObject *parent)
    : ViewController(parent)
{
}

void RiskWaringViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("riskWaringView"));
    LoginStyle::setBackgroundColor(view(), Qt::white);
    setLeftBackButtontitle(this, QString());
    QFont titleFont = QApplication::font();
    titleFont.setPixelSize(20);
    titleFont.setBold(true);
    setCustomTitle(this, QStringLiteral("风险提示"), QColor(255, 94, 60), titleFont);

    const int w = view()->width();
    auto *note = new QLabel(QStringLiteral("您的账户尚未激活。"), view());
    note->setObjectName(QStringLiteral("riskWaringNote"));
    note->setTextFormat(Qt::PlainText);
    note->setAlignment(Qt::AlignCenter);
    note->setGeometry(0, 140, w, 40);

    auto *disagree = new PillButton(QStringLiteral("放弃"), view());
    disagree->setObjectName(QStringLiteral("disagreeButton"));
    disagree->setFillColor(Qt::white);
    disagree->setBorderColor(LoginStyle::kAccent);
    disagree->setTitleColor(LoginStyle::kAccent);
    disagree->setGeometry((w - 140) / 2, 200, 140, LoginStyle::kMainButtonHeight);
    connect(disagree, &QPushButton::clicked, this, &RiskWaringViewController::disagreeClause);
}

void RiskWaringViewController::leftbarButtonItemOnclick(QObject *sender)
{
    Q_UNUSED(sender);
}

void RiskWaringViewController::disagreeClause()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(false);
}
