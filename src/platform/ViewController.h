#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class Animation;
class NavigationController;
class NavigationItem;
class TabBarController;
class TabBarItem;
class Window;

// A screen: a QObject that owns a lazily created view. The view loads on first use
// of view() (loadView, then viewDidLoad once). The appearance hooks run when the
// screen comes onto or leaves the screen: as a window's root, on push and pop, on a
// tab switch, on a child switch, on present and dismiss.
//
// Ownership: containers (window, navigation and tab bar controllers, a parent
// controller, a presenter) take the QObject parentage of what they are given. A
// screen popped off a stack, replaced as a window's root, or dismissed is deleted
// later; a child removed from its parent stays owned by that parent.
class ViewController : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ViewController)
public:
    enum class AppearState { Disappeared, Appearing, Appeared, Disappearing };
    Q_ENUM(AppearState)
    enum class ModalTransitionStyle { CoverVertical, CrossDissolve };
    Q_ENUM(ModalTransitionStyle)

    explicit ViewController(QObject *parent = nullptr);
    ~ViewController() override;

    // The view, loaded on first use. Its default size is the screen's bounds.
    QWidget *view();
    QWidget *viewIfLoaded() const { return m_view; }
    bool isViewLoaded() const { return m_view != nullptr; }
    void loadViewIfNeeded() { view(); }

    // Appearance hooks; overrides call the base first.
    virtual void viewDidLoad();
    virtual void viewWillAppear(bool animated);
    virtual void viewDidAppear(bool animated);
    virtual void viewWillDisappear(bool animated);
    virtual void viewDidDisappear(bool animated);

    AppearState appearState() const { return m_appearState; }
    bool isAppeared() const { return m_appearState == AppearState::Appeared; }
    // Drives the appearance hooks by hand (containers use these); unbalanced or
    // repeated calls are ignored, so a hook never runs twice in a row.
    void beginAppearanceTransition(bool isAppearing, bool animated);
    void endAppearanceTransition();

    // Title: also the navigation item's and the tab bar item's title.
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    NavigationItem *navigationItem();
    TabBarItem *tabBarItem();
    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBarWhenPushed; }
    void setHidesBottomBarWhenPushed(bool hides) { m_hidesBottomBarWhenPushed = hides; }

    // Under a translucent bar the view reaches under the bar. While this is on (the
    // default), the first scroll view (the view itself or its first child that scrolls)
    // gets the bars' overlap added to its content insets, so its first row and its
    // refresh header show below the bar; under an opaque bar the overlap is 0.
    bool automaticallyAdjustsScrollViewInsets() const { return m_adjustsScrollViewInsets; }
    void setAutomaticallyAdjustsScrollViewInsets(bool adjusts);
    // Containers say how far their bars lie over the top and bottom of this view.
    void setBarInsets(int top, int bottom);

    // The nearest enclosing containers (walking up the parent controllers).
    NavigationController *navigationController() const;
    TabBarController *tabBarController() const;
    // The window whose view tree holds this screen's view (null when off screen).
    Window *window() const;

    // Child containment. Adding takes ownership and calls willMoveToParentViewController;
    // the caller adds the child's view to its own view tree and then calls
    // didMoveToParentViewController(this). Removing is the reverse. While this
    // controller is on screen, a child whose view enters or leaves its view tree gets
    // its appearance hooks.
    ViewController *parentViewController() const { return m_parent; }
    QList<ViewController *> childViewControllers() const;
    void addChildViewController(ViewController *child);
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController *parent);
    virtual void didMoveToParentViewController(ViewController *parent);

    // Replaces the child `from` (whose view is in this view's tree) by the child `to`:
    // to's view is put where from's view is, both get their appearance hooks,
    // `animations` adds end states to the animation (may be empty), and at the end
    // from's view is removed and `completion` runs. Both must be children already.
    void transitionFromViewController(ViewController *from, ViewController *to, double duration,
                                      const std::function<void(Animation *)> &animations,
                                      const std::function<void(bool finished)> &completion);

    // Modal presentation, over the whole window of the presenter. The presentation is
    // made from the outermost parent controller (or the screen it already presents).
    void presentViewController(ViewController *controller, bool animated,
                               std::function<void()> completion = {});
    // Dismisses what this controller (or its outermost container) presents; with
    // nothing presented, asks the presenter to dismiss this controller (or its outermost
    // container). With neither, nothing happens.
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
    ViewController *presentedViewController() const { return m_presented; }
    ViewController *presentingViewController() const { return m_presenting; }
    ModalTransitionStyle modalTransitionStyle() const { return m_modalTransitionStyle; }
    void setModalTransitionStyle(ModalTransitionStyle style) { m_modalTransitionStyle = style; }

    // Targets of the bar buttons that screens make for themselves: empty by default,
    // screens override them (most pop themselves).
    virtual void leftbarButtonItemOnclick(QObject *sender);
    virtual void rightbarButtonItemOnclick(QObject *sender);

signals:
    void viewLoaded();

protected:
    // Creates the view; an override calls setView() (the default makes a plain QWidget).
    virtual void loadView();
    void setView(QWidget *view);

    // The children that appear and disappear with this controller: by default those
    // whose views are in this view's tree; containers narrow it (top, selected).
    virtual QList<ViewController *> childViewControllersForAppearance() const;

    // Lays out what this controller manages when its view changes size.
    virtual void viewDidLayoutSubviews();

    // Asked before this controller is presented: false refuses the presentation (nothing
    // is shown, and the controller is left to the caller's or its own end).
    virtual bool shouldBePresented() { return true; }

    // The parent link only, for containers that manage their children themselves.
    void attachChild(ViewController *child);
    void detachChild(ViewController *child);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class Window;
    void watchChildView(ViewController *child);
    void childViewMoved(ViewController *child);
    bool isInViewTree(const ViewController *child) const;
    void finishDismiss(ViewController *presented, bool animated, std::function<void()> completion);

    void adjustScrollViewInsets();

    QPointer<QWidget> m_view;
    bool m_loadingView = false;
    QString m_title;
    NavigationItem *m_navigationItem = nullptr;
    TabBarItem *m_tabBarItem = nullptr;
    bool m_hidesBottomBarWhenPushed = false;
    bool m_adjustsScrollViewInsets = true;
    int m_barTop = 0;
    int m_barBottom = 0;
    QPointer<QWidget> m_insetScrollView; // the scroll view given the bars' overlap
    int m_appliedTop = 0;
    int m_appliedBottom = 0;
    AppearState m_appearState = AppearState::Disappeared;
    bool m_pendingAnimated = false;
    bool m_presenterWasAppeared = false; // set on a presented screen
    QPointer<ViewController> m_parent;
    QList<QPointer<ViewController>> m_children;
    int m_suppressChildTracking = 0;
    QPointer<ViewController> m_presented;
    QPointer<ViewController> m_presenting;
    ModalTransitionStyle m_modalTransitionStyle = ModalTransitionStyle::CoverVertical;
};
