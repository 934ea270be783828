#pragma once

#include "BarButtonItem.h"
#include "NavigationBar.h"
#include "ViewController.h"

// A stack of screens under a navigation bar. The bar shows the top screen's item; when
// the top has no left item and is not the root, a default back item pops it.
// A screen may restyle the shared bar; the stack gives the bar back its look when the
// screen goes, and never hands one screen's look on to the next pushed one.
// No swipe-back.
class NavigationController : public ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NavigationController)
public:
    explicit NavigationController(ViewController *rootViewController = nullptr, QObject *parent = nullptr);
    ~NavigationController() override;

    NavigationBar *navigationBar();
    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated = false);

    // Subclasses may override to prepare the screen before calling the base.
    virtual void pushViewController(ViewController *controller, bool animated);
    // These return the screens taken off (deleted later); an empty list or null when
    // nothing was popped (the root is never popped).
    ViewController *popViewControllerAnimated(bool animated);
    QList<ViewController *> popToViewController(ViewController *controller, bool animated);
    QList<ViewController *> popToRootViewControllerAnimated(bool animated);
    // Replaces the whole stack (screens dropped from it are deleted later).
    void setViewControllers(const QList<ViewController *> &controllers, bool animated = false);

    QList<ViewController *> viewControllers() const;
    ViewController *topViewController() const;
    // The top screen, or what it presents.
    ViewController *visibleViewController() const;

    // The back item the bar shows under a top screen without its own left item.
    BarButtonItem *defaultBackItem();

    // The stack's view geometry for its top screen: below the bar when the bar is
    // shown and opaque, else the full view.
    QRect contentRect() const;

signals:
    void stackChanged();

protected:
    void loadView() override;
    void viewDidLayoutSubviews() override;
    QList<ViewController *> childViewControllersForAppearance() const override;

private:
    void replaceStack(const QList<ViewController *> &newStack, bool animated, bool pushing);
    void refreshBar();
    void layoutContent();
    void placeTopView(ViewController *top, QWidget *topView);
    void switchBarLook(ViewController *oldTop, ViewController *newTop, const QList<ViewController *> &newStack);

    QList<QPointer<ViewController>> m_stack;
    QPointer<NavigationBar> m_bar; // inside the view once loaded, which may go first
    QPointer<QWidget> m_content;
    QPointer<BarButtonItem> m_backItem;
    bool m_barHidden = false;
    // The bar's look each covered screen had while it was on top, given back when it is
    // on top again; a screen pushed anew starts from the root's look.
    QList<QPair<QPointer<ViewController>, NavigationBar::Look>> m_barLooks;
};
