/*
 * Declares the context handed to the archive page transition. It carries the two controllers under
 * the from and to keys, a container, four frames and an optional completion block that
 * completeTransition calls. The interactive hooks do nothing, viewForKey gives null, the target
 * transform is the identity and cancellation is never reported, so animators use the controllers,
 * the frames and the container. The frames are public fields: the constructor sets them, but
 * callers may overwrite them before animating.
 */
#pragma once

#include "platform/ViewControllerTransitioning.h"

#include <QHash>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

// The context of one switch between two child pages of the archive tab: the outgoing
// page leaves by one page width to the side away from where the incoming page enters.
class PrivateTransitionContext final : public ViewControllerContextTransitioning
{
public:
    using CompletionBlock = std::function<void(bool didComplete)>;

    // The container view is the outgoing page's superview (the page area).
    PrivateTransitionContext(ViewController *fromViewController, ViewController *toViewController, bool goingRight);

    QWidget *containerView() const override { return m_containerView; }
    // Overrides the container the constructor took from the outgoing view's parent.
    void setContainerView(QWidget *view) { m_containerView = view; }
    bool isAnimated() const override { return m_animated; }
    void setAnimated(bool animated) { m_animated = animated; }
    bool isInteractive() const override { return m_interactive; }
    void setInteractive(bool interactive) { m_interactive = interactive; }
    // Always false, so an animator that checks it always completes with true.
    bool transitionWasCancelled() const override { return false; }
    qint64 presentationStyle() const override { return m_presentationStyle; }
    void setPresentationStyle(qint64 style) { m_presentationStyle = style; }

    void updateInteractiveTransition(double) override {}
    void finishInteractiveTransition() override {}
    void cancelInteractiveTransition() override {}
    void completeTransition(bool didComplete) override;

    ViewController *viewControllerForKey(const QString &key) const override;
    QWidget *viewForKey(const QString &) const override { return nullptr; }
    QTransform targetTransform() const override { return QTransform(); }

    QRect initialFrameForViewController(ViewController *viewController) const override;
    QRect finalFrameForViewController(ViewController *viewController) const override;

    CompletionBlock completionBlock() const { return m_completionBlock; }
    void setCompletionBlock(CompletionBlock block) { m_completionBlock = std::move(block); }

    // Read by initialFrameForViewController and finalFrameForViewController according to whether
    // the controller is the outgoing one.
    QRect privateDisappearingFromRect;
    QRect privateDisappearingToRect;
    QRect privateAppearingFromRect;
    QRect privateAppearingToRect;

private:
    // Guarded pointers, so a controller destroyed mid-switch reads as null.
    QHash<QString, QPointer<ViewController>> m_privateViewControllers;
    QPointer<QWidget> m_containerView;
    qint64 m_presentationStyle = 0;
    // Empty by default; set it before the animation ends or completion goes unnoticed.
    CompletionBlock m_completionBlock;
    bool m_animated = false;
    bool m_interactive = false;
};
