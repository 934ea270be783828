#pragma once

#include "platform/ViewControllerTransitioning.h"

// A 0.8 s spring (damping 0.75, initial velocity 0.5): the incoming page slides in from
// w + 5 beyond the edge it comes from while the outgoing page slides out the other way
// and fades. Translations are offsets from each view's frame.
class PrivateAnimatedTransition final : public ViewControllerAnimatedTransitioning
{
public:
    static constexpr double kDamping = 0.75;
    static constexpr double kInitialVelocity = 0.5;
    static constexpr int kOvershootGap = 5;

    double transitionDuration(const ViewControllerContextTransitioning *transitionContext) const override;
    void animateTransition(const std::shared_ptr<ViewControllerContextTransitioning> &transitionContext) override;

    // The horizontal shift s of the outgoing page (the incoming one starts at -s):
    // w + 5 when the incoming page moves right to its place, else -(w + 5).
    static int shiftFor(const ViewControllerContextTransitioning &transitionContext);
};
