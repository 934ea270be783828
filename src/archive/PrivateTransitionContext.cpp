/*
 * Fixes the four frames of one page switch from the container's bounds. For a 375-wide container
 * with goingRight, travel is -375: the incoming page moves from x 375 to 0 and the outgoing page
 * from 0 to -375. Without a container every rect is empty.
 */
#include "PrivateTransitionContext.h"

#include "platform/ViewController.h"

PrivateTransitionContext::PrivateTransitionContext(ViewController *fromViewController,
                                                   ViewController *toViewController, bool goingRight)
{
    m_presentationStyle = ModalPresentationCustom;
    QWidget *fromView = fromViewController ? fromViewController->viewIfLoaded() : nullptr;
    // Null when the outgoing page has no loaded view or that view has no parent.
    m_containerView = fromView ? fromView->parentWidget() : nullptr;
    m_privateViewControllers.insert(TransitionContextFromViewControllerKey, fromViewController);
    m_privateViewControllers.insert(TransitionContextToViewControllerKey, toViewController);

    const QRect bounds = m_containerView ? m_containerView->rect() : QRect();
    // goingRight makes the outgoing page leave leftwards and the incoming one arrive from the
    // right.
    const int travel = goingRight ? -bounds.width() : bounds.width();
    privateAppearingToRect = bounds;
    privateDisappearingFromRect = bounds;
    privateDisappearingToRect = bounds.translated(travel, 0);
    privateAppearingFromRect = bounds.translated(-travel, 0);
}

void PrivateTransitionContext::completeTransition(bool didComplete)
{
    // With no block set, completion does nothing.
    if (m_completionBlock)
        m_completionBlock(didComplete);
}

ViewController *PrivateTransitionContext::viewControllerForKey(const QString &key) const
{
    // A missing key or a destroyed controller gives null.
    return m_privateViewControllers.value(key);
}

QRect PrivateTransitionContext::initialFrameForViewController(ViewController *viewController) const
{
    // Any controller other than the outgoing one, including null, gets the appearing frames.
    if (viewController && viewController == viewControllerForKey(TransitionContextFromViewControllerKey))
        return privateDisappearingFromRect;
    return privateAppearingFromRect;
}

QRect PrivateTransitionContext::finalFrameForViewController(ViewController *viewController) const
{
    if (viewController && viewController == viewControllerForKey(TransitionContextFromViewControllerKey))
        return privateDisappearingToRect;
    return privateAppearingToRect;
}
