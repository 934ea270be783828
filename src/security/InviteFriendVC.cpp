/*
 * Runs the invitation form. The constructor seeds the recommender from the signed-in member.
 * viewDidLoad builds an InviteFriendView with this screen as its delegate and shows the
 * recommender in the form. Each arrow row pushes a chooser whose callback writes back into that
 * row, and QPointer guards skip a screen or row that is gone. sendInviteForm puts in the
 * recommender's id, sends MemberInviteAPI and pushes the success page if this screen is still on
 * top.
 */
#include "InviteFriendVC.h"

#include "ChangeRecommanderVC.h"
#include "IFTextfield.h"
#include "InviteFriendForm.h"
#include "InviteFriendPhoneNumberVC.h"
#include "InviteFriendView.h"
#include "InviteStyle.h"
#include "InviteSuccessVC.h"
#include "LoginNumberListVC.h"
#include "MemberInviteAPI.h"
#include "SecurityFormParts.h"
#include "SecurityStyle.h"

#include "extensions/KXString.h"
#include "platform/NavigationController.h"
#include "session/MemberManager.h"
#include "ui/HUD.h"

namespace {
// For example, nick name "Ann" and login code "A100" give "Ann(A100)".
QString recommenderText(const QString &nickName, const QString &loginCode)
{
    return QStringLiteral("%1(%2)").arg(KXString::isolated(nickName), KXString::isolated(loginCode));
}
} // namespace

InviteFriendVC::InviteFriendVC(QObject *parent)
    : ViewController(parent)
{
    // The member himself recommends, until another recommender is chosen.
    if (const std::shared_ptr<Member> member = MemberManager::shareInstance()->member()) {
        m_theRecommendRealName = member->realName;
        m_theRecommendNickName = member->theName;
        m_theRecommendLoginCode = member->loginCode;
        m_theRecommendMemberId = member->memberId;
    }
}

void InviteFriendVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    initialViews();
    // This runs after initialViews, so m_inviteView exists by then.
    m_inviteView->updateRecommenderValue(recommenderText(m_theRecommendNickName, m_theRecommendLoginCode));
}

void InviteFriendVC::initialViews()
{
    m_inviteView = new InviteFriendView;
    m_inviteView->setMdelegate(this);
    SecurityFormParts::showFormAsPage(this, QStringLiteral("inviteFriendPage"), QStringLiteral("邀请好友"),
                                      m_inviteView);
}

void InviteFriendVC::theChangeRecommanderOperationDidOnclick(IFTextfield *textfield)
{
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    QPointer<InviteFriendVC> self(this);
    // The row may be destroyed while the chooser is open, so it is held weakly.
    QPointer<IFTextfield> row(textfield);
    auto *screen = new ChangeRecommanderVC(
        [self, row](const QString &memberId, const QString &realName, const QString &theName,
                    const QString &loginCode) {
            if (!self)
                return;
            self->m_theRecommendMemberId = memberId;
            self->m_theRecommendRealName = realName;
            self->m_theRecommendNickName = theName;
            self->m_theRecommendLoginCode = loginCode;
            // All four fields are updated before the row, so sendInviteForm uses the new member id
            // even if the row is gone.
            if (row)
                row->setTextValue(recommenderText(theName, loginCode));
        });
    // The chooser is handed the current recommender's login code.
    screen->setTheLoginCode(m_theRecommendLoginCode);
    navigation->pushViewController(screen, true);
}

void InviteFriendVC::theChangeLoginCodeOperationDidOnclick(IFTextfield *textfield)
{
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    QPointer<IFTextfield> row(textfield);
    // The chosen login code is written only into the row; the form reads it back from there when
    // sent.
    navigation->pushViewController(new LoginNumberListVC([row](const QString &loginCode) {
                                       if (row)
                                           row->setTextValue(loginCode);
                                   }),
                                   true);
}

void InviteFriendVC::theChangePhoneOperationDidOnclick(IFTextfield *textfield)
{
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    QPointer<IFTextfield> row(textfield);
    // The value written into the row is "<area code> <number>".
    navigation->pushViewController(new InviteFriendPhoneNumberVC([row](const QString &value) {
                                       if (row)
                                           row->setTextValue(value);
                                   }),
                                   true);
}

void InviteFriendVC::sendInviteForm(const InviteFriendForm &form)
{
    InviteFriendForm filled = form;
    // The recommender id always comes from this screen's state and overrides whatever the form
    // carried.
    filled.recommedMemberId = m_theRecommendMemberId;
    if (m_inviteView)
        m_inviteView->endEditing();
    HUD::showProgress(this);
    auto *api = new MemberInviteAPI(filled);
    api->startRequestWithCompletionBlockWithSuccess(
        [this](KXBaseRequest *, const QJsonObject &) {
            HUD::hideHud(this);
            NavigationController *navigation = navigationController();
            // The success page is pushed only if this screen is still on top.
            if (navigation && navigation->topViewController() == this)
                navigation->pushViewController(new InviteSuccessVC, true);
        },
        [this](KXBaseRequest *, const QString &message) {
            // Errors show for InviteStyle::kShortMessageSeconds.
            HUD::showErrorMessage(this, message, InviteStyle::kShortMessageSeconds);
        },
        this);
}
