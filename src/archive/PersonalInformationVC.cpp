/*
 * Hosts a PersonalInfoView for the member MemberManager reports when the view loads, filling the
 * page above a bottom margin. It acts as the view's PILabelViewDelegate. The callbacks open the
 * honest-star rule sheet, push the invite and team pages onto the navigation controller, and show
 * the payment-account picture enlarged. Each appearance refreshes the grade and phone rows.
 */
#include "PersonalInformationVC.h"

#include "ArchiveStyle.h"
#include "HonestStarRuleView.h"
#include "MyTeamListVC.h"
#include "PersonalInfoView.h"

#include "platform/NavigationController.h"
#include "security/InviteFriendVC.h"
#include "session/MemberManager.h"
#include "ui/DetailImageShowManager.h"

#include <QVBoxLayout>
#include <QWidget>

PersonalInformationVC::PersonalInformationVC(QObject *parent)
    : ViewController(parent)
{
}

void PersonalInformationVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setObjectName(QStringLiteral("personalInformationView"));
    ArchiveStyle::setBackgroundColor(view(), ArchiveStyle::kPageBackground);
    setAutomaticallyAdjustsScrollViewInsets(false);
    // The member is read once here, so the page keeps this record for as long as it lives.
    m_personalInfoView = new PersonalInfoView(MemberManager::shareInstance()->member(), this);
    auto *layout = new QVBoxLayout(view());
    // Keeps the body kBottomInset (115) pixels clear of the bottom of the page.
    layout->setContentsMargins(0, 0, 0, kBottomInset);
    layout->setSpacing(0);
    layout->addWidget(m_personalInfoView);
}

void PersonalInformationVC::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // The guard covers an appearance before viewDidLoad or after the body widget was destroyed.
    if (m_personalInfoView)
        m_personalInfoView->updateUserInfomation();
}

void PersonalInformationVC::checkCreditgradeRule()
{
    // The sheet lives in the key window until a touch removes it.
    auto *sheet = new HonestStarRuleView;
    sheet->showAlertView();
}

void PersonalInformationVC::enlargedDisplayQRCodeImage()
{
    // Nothing on the page sends this (the payment-account row keeps its picture hidden).
    delete m_theDetailImageShowManager.data();
    m_theDetailImageShowManager = new DetailImageShowManager(this);
    const std::shared_ptr<Member> member = m_personalInfoView ? m_personalInfoView->member() : nullptr;
    m_theDetailImageShowManager->showDetailImageWithUrl(member ? member->alipayImagePath : QString());
}

void PersonalInformationVC::inviteFriend()
{
    // Without a navigation controller nothing is pushed.
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(new InviteFriendVC, true);
}

void PersonalInformationVC::checkMyteam()
{
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(new MyTeamListVC, true);
}
