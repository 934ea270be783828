#pragma once

#include "InviteFriendViewDelegate.h"

#include "platform/ViewController.h"

#include <QPointer>

#include "InviteFriendView.h"

// The invitation of a new member under a recommender (at first the member himself): the
// choosers fill the form's rows, the request registers the new member, and the success
// page follows.
class InviteFriendVC final : public ViewController, public InviteFriendViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InviteFriendVC)
public:
    explicit InviteFriendVC(QObject *parent = nullptr);

    void viewDidLoad() override;

    QString theRecommendMemberId() const { return m_theRecommendMemberId; }
    QString theRecommendLoginCode() const { return m_theRecommendLoginCode; }
    QString theRecommendNickName() const { return m_theRecommendNickName; }
    QString theRecommendRealName() const { return m_theRecommendRealName; }
    InviteFriendView *inviteView() const { return m_inviteView; }

    // InviteFriendViewDelegate
    void theChangeRecommanderOperationDidOnclick(IFTextfield *textfield) override;
    void theChangeLoginCodeOperationDidOnclick(IFTextfield *textfield) override;
    void theChangePhoneOperationDidOnclick(IFTextfield *textfield) override;
    void sendInviteForm(const InviteFriendForm &form) override;

private:
    void initialViews();

    QString m_theRecommendMemberId;
    QString m_theRecommendLoginCode;
    QString m_theRecommendNickName;
    QString m_theRecommendRealName;
    QPointer<InviteFriendView> m_inviteView;
};
