/*
 * Runs one spring animation for a switch between archive pages. The incoming view is parented into
 * the container, any opacity effect is dropped, and it is moved off by the shift from shiftFor and
 * slid back to where it stood. Meanwhile the outgoing view slides the same shift further and fades
 * to zero. On completion the outgoing view goes back to its starting position, and the context is
 * told the switch completed unless it reports cancellation.
 */
#include "PrivateAnimatedTransition.h"

#include "ArchiveStyle.h"

#include "platform/Animation.h"
#include "platform/ViewController.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QWidget>

namespace {

// Alpha 1 is no effect at all, so a page at rest is drawn directly.
void setAlphaOne(QWidget *view)
{
    // Only an opacity effect, such as one left by an earlier fade, is removed; any other graphics
    // effect stays.
    if (qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect()))
        view->setGraphicsEffect(nullptr);
}

} // namespace

double PrivateAnimatedTransition::transitionDuration(const ViewControllerContextTransitioning *) const
{
    return ArchiveStyle::kPageSwitchDuration;
}

int PrivateAnimatedTransition::shiftFor(const ViewControllerContextTransitioning &transitionContext)
{
    ViewController *to = transitionContext.viewControllerForKey(TransitionContextToViewControllerKey);
    // For a 375-wide container with the incoming page going from x 375 to 0, a < b is false and
    // the shift is -(375+5) = -380.
    const int a = transitionContext.initialFrameForViewController(to).x();
    const int b = transitionContext.finalFrameForViewController(to).x();
    QWidget *container = transitionContext.containerView();
    // Without a container the width counts as 0 and the shift shrinks to ±5.
    const int w = container ? container->rect().width() : 0;
    return a < b ? w + kOvershootGap : -(w + kOvershootGap);
}

void PrivateAnimatedTransition::animateTransition(
    const std::shared_ptr<ViewControllerContextTransitioning> &transitionContext)
{
    ViewController *to = transitionContext->viewControllerForKey(TransitionContextToViewControllerKey);
    ViewController *from = transitionContext->viewControllerForKey(TransitionContextFromViewControllerKey);
    QWidget *container = transitionContext->containerView();
    QPointer<QWidget> toView = to ? to->view() : nullptr;
    QPointer<QWidget> fromView = from ? from->viewIfLoaded() : nullptr;
    const int shift = shiftFor(*transitionContext);

    Animation *animation = Animation::animate(transitionDuration(transitionContext.get()), Animation::Curve::Spring);
    animation->setSpring(kDamping, kInitialVelocity);
    if (toView && container) {
        // Reparenting happens only when needed.
        if (toView->parentWidget() != container)
            toView->setParent(container);
        setAlphaOne(toView);
        // The current position is where the animation ends. With rest (0,0) and a shift of -380
        // the page starts at (380,0) and slides left.
        const QPoint rest = toView->pos();
        toView->move(rest - QPoint(shift, 0));
        // Raised so the incoming page draws over the outgoing one.
        toView->raise();
        toView->show();
        animation->moveTo(toView, rest);
    }
    QPoint fromRest;
    if (fromView) {
        // Saved so the completion can put the faded page back where it was.
        fromRest = fromView->pos();
        animation->moveTo(fromView, fromRest + QPoint(shift, 0));
        animation->setOpacity(fromView, 0.0);
    }
    // The copy of the shared context keeps it alive until the animation ends, and the QPointer
    // guards a view destroyed meanwhile.
    animation->setCompletion([transitionContext, fromView, fromRest](bool) {
        if (fromView)
            fromView->move(fromRest);
        // PrivateTransitionContext never reports cancellation, so with it this always passes true.
        transitionContext->completeTransition(!transitionContext->transitionWasCancelled());
    });
    animation->start();
}
