/*
 * Slides one view controller's view out and the next one in across the container, fading each as
 * it moves, on a spring curve. The context's start and end frames for the incoming view set the
 * direction. The context is told the transition failed when a view or the container is missing,
 * and told it succeeded once the animation ends.
 */
#include "AccountAnimator.h"

#include "AccountTransitionContext.h"

#include "platform/Animation.h"
#include "platform/ViewController.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QWidget>

namespace {
constexpr int kOverTravel = 5; // past the container's edge, so no sliver of a view shows

// Reuses the view's opacity effect when it has one, else adds one that the view owns.
void setAlpha(QWidget *view, double alpha)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(effect);
    }
    effect->setOpacity(alpha);
}
} // namespace

void AccountAnimator::animateTransition(const std::shared_ptr<AccountTransitionContext> &context)
{
    ViewController *from = context->viewControllerForKey(AccountTransitionContext::Key::From);
    ViewController *to = context->viewControllerForKey(AccountTransitionContext::Key::To);
    QWidget *container = context->containerView();
    if (!from || !to || !container) {
        context->completeTransition(false);
        return;
    }
    const int width = container->width();
    // With a container 375 wide and the incoming view starting left of its final place, travel is
    // 380: the incoming view starts 380 left of its home and the outgoing view ends 380 right of
    // its own.
    const bool fromTheLeft = context->initialFrameForViewController(to).x() < context->finalFrameForViewController(to).x();
    const int travel = fromTheLeft ? width + kOverTravel : -(width + kOverTravel);

    QWidget *fromView = from->view();
    QWidget *toView = to->view();
    const QPoint fromHome = fromView->pos();
    const QPoint toHome = context->finalFrameForViewController(to).topLeft();
    toView->setParent(container);
    toView->setGeometry(QRect(toHome, context->finalFrameForViewController(to).size()));
    toView->move(toHome - QPoint(travel, 0));
    setAlpha(toView, 0);
    toView->show();

    // The guards let the completion skip a view deleted during the animation; the captured context
    // stays alive until the completion runs.
    QPointer<QWidget> fromGuard(fromView), toGuard(toView);
    Animation::animate(transitionDuration(), Animation::Curve::Spring)
        ->setSpring(0.75, 0.5)
        ->moveTo(fromView, fromHome + QPoint(travel, 0))
        ->setOpacity(fromView, 0)
        ->moveTo(toView, toHome)
        ->setOpacity(toView, 1)
        ->setCompletion([context, fromGuard, toGuard, fromHome](bool) {
            // The leaving view goes back to its place; it stays transparent.
            if (fromGuard)
                fromGuard->move(fromHome);
            // Fully opaque needs no effect, and a list draws faster without one.
            if (toGuard && Animation::opacity(toGuard) >= 1.0)
                toGuard->setGraphicsEffect(nullptr);
            context->completeTransition(true);
        })
        ->start();
}
