/*
 * Every callback has an empty default body, so a screen overrides only the ones it needs; the view
 * skips all calls while it has no delegate.
 */
#pragma once

struct InviteFriendForm;
class IFTextfield;

// What the invitation form asks of its screen.
class InviteFriendViewDelegate
{
public:
    virtual ~InviteFriendViewDelegate() = default;
    virtual void theChangeRecommanderOperationDidOnclick(IFTextfield *textfield) { (void)textfield; }
    virtual void theChangeLoginCodeOperationDidOnclick(IFTextfield *textfield) { (void)textfield; }
    virtual void theChangePhoneOperationDidOnclick(IFTextfield *textfield) { (void)textfield; }
    virtual void sendInviteForm(const InviteFriendForm &form) { (void)form; }
};
