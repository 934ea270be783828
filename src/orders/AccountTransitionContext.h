#pragma once

#include <QHash>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

class ViewController;

// What one switch of the account tab's children needs to know: the leaving and arriving
// child, their start and end frames inside the container, and what to do at the end.
class AccountTransitionContext final
{
public:
    enum class Key { From, To };
    using CompletionBlock = std::function<void(bool didComplete)>;

    // right: the arriving child lies to the right of the leaving one, so content moves left.
    AccountTransitionContext(ViewController *fromController, ViewController *toController, bool right);

    ViewController *viewControllerForKey(Key key) const;
    QWidget *containerView() const { return m_containerView; }
    QRect initialFrameForViewController(const ViewController *controller) const;
    QRect finalFrameForViewController(const ViewController *controller) const;

    void completeTransition(bool didComplete);
    void setCompletionBlock(CompletionBlock block) { m_completionBlock = std::move(block); }

    bool isAnimated() const { return m_animated; }
    void setAnimated(bool animated) { m_animated = animated; }
    bool isInteractive() const { return m_interactive; }
    void setInteractive(bool interactive) { m_interactive = interactive; }
    bool transitionWasCancelled() const { return false; }

private:
    QHash<Key, QPointer<ViewController>> m_privateViewControllers;
    QPointer<QWidget> m_containerView;
    QRect m_privateDisappearingFromRect;
    QRect m_privateDisappearingToRect;
    QRect m_privateAppearingFromRect;
    QRect m_privateAppearingToRect;
    bool m_animated = false;
    bool m_interactive = false;
    CompletionBlock m_completionBlock;
};
