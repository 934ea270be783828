#pragma once

#include <QRect>
#include <QString>
#include <QTransform>

#include <memory>

class QWidget;
class ViewController;

// A custom switch between two view controllers has two roles: the context names the
// controllers, the view they move in and their start and end frames, and hears when
// the switch is over; the animator moves the views. A container that switches its own
// children makes one of each per switch and drives them itself.

// Keys of the two controllers and their views.
inline const QString TransitionContextFromViewControllerKey = QStringLiteral("from");
inline const QString TransitionContextToViewControllerKey = QStringLiteral("to");
inline const QString TransitionContextFromViewKey = QStringLiteral("fromView");
inline const QString TransitionContextToViewKey = QStringLiteral("toView");

// The presentation style of a switch that no presentation machinery runs.
inline constexpr qint64 ModalPresentationCustom = 4;

class ViewControllerContextTransitioning
{
public:
    virtual ~ViewControllerContextTransitioning() = default;

    // The view in which the switch runs.
    virtual QWidget *containerView() const = 0;
    virtual bool isAnimated() const = 0;
    virtual bool isInteractive() const = 0;
    virtual bool transitionWasCancelled() const = 0;
    virtual qint64 presentationStyle() const = 0;

    virtual void updateInteractiveTransition(double percentComplete) = 0;
    virtual void finishInteractiveTransition() = 0;
    virtual void cancelInteractiveTransition() = 0;
    // The animator calls this once, when its animation has ended.
    virtual void completeTransition(bool didComplete) = 0;

    virtual ViewController *viewControllerForKey(const QString &key) const = 0;
    virtual QWidget *viewForKey(const QString &key) const = 0;
    virtual QTransform targetTransform() const = 0;

    // Frames in the container view's coordinates.
    virtual QRect initialFrameForViewController(ViewController *viewController) const = 0;
    virtual QRect finalFrameForViewController(ViewController *viewController) const = 0;
};

class ViewControllerAnimatedTransitioning
{
public:
    virtual ~ViewControllerAnimatedTransitioning() = default;

    // Seconds.
    virtual double transitionDuration(const ViewControllerContextTransitioning *transitionContext) const = 0;
    // The context is shared so that it outlives the call until the animation ends.
    virtual void animateTransition(const std::shared_ptr<ViewControllerContextTransitioning> &transitionContext) = 0;
    // Optional: told after the context's completion ran.
    virtual void animationEnded(bool transitionCompleted) { Q_UNUSED(transitionCompleted); }
};
