#pragma once

#include "InviteFriendForm.h"

#include "network/KXRequest.h"

// The invitation of a new member ("tuMemberInvite.tuhtml"): the recommender as "p1", then
// named keys; both passwords leave as their digests.
class MemberInviteAPI final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MemberInviteAPI)
public:
    explicit MemberInviteAPI(const InviteFriendForm &inviteForm);

    QString requestUrl() const override { return QStringLiteral("tuMemberInvite.tuhtml"); }
    KXParameters requestParameters() const override;

    const InviteFriendForm &inviteForm() const { return m_inviteForm; }

private:
    const InviteFriendForm m_inviteForm;
};
