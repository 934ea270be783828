#pragma once

#include <memory>

class AccountTransitionContext;

// The slide of the account tab's child switch: the leaving child moves out to one side
// and fades while the arriving one comes in from the other, on a spring of 0.8 s.
class AccountAnimator final
{
public:
    double transitionDuration() const { return 0.8; }
    // The context is kept until the animation has ended and told it so.
    void animateTransition(const std::shared_ptr<AccountTransitionContext> &context);
};
