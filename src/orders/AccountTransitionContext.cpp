/*
 * Describes one sliding switch between two children of the account tab: both controllers, their
 * container and four frames derived from the container's bounds. An animator reads the frames,
 * then calls completeTransition, which hands the result to the completion block when one is set.
 */
#include "AccountTransitionContext.h"

#include "platform/ViewController.h"

AccountTransitionContext::AccountTransitionContext(ViewController *fromController, ViewController *toController,
                                                   bool right)
{
    m_containerView = fromController->view()->parentWidget();
    m_privateViewControllers.insert(Key::From, fromController);
    m_privateViewControllers.insert(Key::To, toController);
    // With no parent widget the container is null and every frame is an empty rect.
    const QRect bounds = m_containerView ? m_containerView->rect() : QRect();
    // E.g. a 375-wide container with right true gives dx -375: the leaving child ends at x -375
    // and the arriving one starts at x 375, both ending or starting at 0.
    const int dx = right ? -bounds.width() : bounds.width();
    m_privateAppearingToRect = bounds;
    m_privateDisappearingFromRect = bounds;
    m_privateDisappearingToRect = bounds.translated(dx, 0);
    m_privateAppearingFromRect = bounds.translated(-dx, 0);
}

ViewController *AccountTransitionContext::viewControllerForKey(Key key) const
{
    return m_privateViewControllers.value(key);
}

QRect AccountTransitionContext::initialFrameForViewController(const ViewController *controller) const
{
    // Any controller other than the leaving one, including null, gets the arriving frames.
    return controller == viewControllerForKey(Key::From) ? m_privateDisappearingFromRect : m_privateAppearingFromRect;
}

QRect AccountTransitionContext::finalFrameForViewController(const ViewController *controller) const
{
    return controller == viewControllerForKey(Key::From) ? m_privateDisappearingToRect : m_privateAppearingToRect;
}

void AccountTransitionContext::completeTransition(bool didComplete)
{
    if (m_completionBlock)
        m_completionBlock(didComplete);
}
