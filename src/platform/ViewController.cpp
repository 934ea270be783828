/*
 * Implements the screen controller: lazy view loading, appearance states that cascade to child
 * controllers, bar-overlap insets on a list view, child containment, child swaps and modal
 * presentation. Appearance moves through Disappeared, Appearing, Appeared and Disappearing, and
 * each beginAppearanceTransition needs a matching endAppearanceTransition; both recurse into
 * children. The controller filters events on its own view (resizes, child changes) and on its
 * children's views (reparenting), so a child view entering or leaving the tree drives that child's
 * hooks. Presentation links the outermost controller and the presented one through m_presented and
 * m_presenting. Every animation completion rechecks controllers through QPointer because hooks may
 * delete them.
 */
#include "ViewController.h"

#include "Animation.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "Screen.h"
#include "TabBarController.h"
#include "TabBarItem.h"
#include "TableViewScrollArea.h"
#include "UiLogging.h"
#include "Window.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QWidget>

ViewController::ViewController(QObject *parent)
    : QObject(parent)
{
}

// Unlinks from the parent and the presenter so their links drop this controller, then deletes the
// view even when another widget has become its parent.
ViewController::~ViewController()
{
    if (m_parent)
        m_parent->detachChild(this);
    if (m_presenting && m_presenting->m_presented == this)
        m_presenting->m_presented = nullptr;
    delete m_view.data();
}

QWidget *ViewController::view()
{
    // m_loadingView stops reentry: a loadView override that calls view() gets the current,
    // possibly null, view instead of recursing.
    if (!m_view && !m_loadingView) {
        m_loadingView = true;
        loadView();
        // An override that never calls setView still gets a plain widget the size of the screen.
        if (!m_view) {
            auto *plain = new QWidget;
            plain->resize(Screen::mainScreen()->size());
            setView(plain);
        }
        m_loadingView = false;
        // setView skips the filter while loading, so it is installed exactly once, before
        // viewDidLoad runs.
        m_view->installEventFilter(this);
        viewDidLoad();
        emit viewLoaded();
    }
    return m_view;
}

void ViewController::loadView()
{
    auto *plain = new QWidget;
    plain->resize(Screen::mainScreen()->size());
    setView(plain);
}

void ViewController::setView(QWidget *view)
{
    // Swapping views moves the event filter from the old view to the new one; during loading,
    // view() installs it afterwards.
    if (view == m_view)
        return;
    if (m_view)
        m_view->removeEventFilter(this);
    m_view = view;
    if (m_view && !m_loadingView)
        m_view->installEventFilter(this);
}

void ViewController::viewDidLoad() {}
void ViewController::viewWillAppear(bool) {}
void ViewController::viewDidAppear(bool) {}
void ViewController::viewWillDisappear(bool) {}
void ViewController::viewDidDisappear(bool) {}
void ViewController::viewDidLayoutSubviews() {}
void ViewController::willMoveToParentViewController(ViewController *) {}
void ViewController::didMoveToParentViewController(ViewController *) {}
void ViewController::leftbarButtonItemOnclick(QObject *) {}
void ViewController::rightbarButtonItemOnclick(QObject *) {}

void ViewController::beginAppearanceTransition(bool isAppearing, bool animated)
{
    // self detects deletion by viewWillAppear or viewWillDisappear, after which nothing else
    // touches this object.
    QPointer<ViewController> self(this);
    if (isAppearing) {
        // A second begin in the same direction is ignored. A begin in the other direction switches
        // a half-done transition: Appearing followed by begin(false) gives Disappearing, and the
        // next end then runs viewDidDisappear.
        if (m_appearState == AppearState::Appeared || m_appearState == AppearState::Appearing)
            return;
        m_appearState = AppearState::Appearing;
        m_pendingAnimated = animated;
        // Loads the view before viewWillAppear so that the hook and the inset pass can rely on it.
        view();
        viewWillAppear(animated);
        if (self)
            adjustScrollViewInsets();
    } else {
        if (m_appearState == AppearState::Disappeared || m_appearState == AppearState::Disappearing)
            return;
        m_appearState = AppearState::Disappearing;
        m_pendingAnimated = animated;
        viewWillDisappear(animated);
    }
    if (!self)
        return;
    // Only children in the appearance set are begun; the list is a copy because the hooks may
    // change the children.
    const auto children = childViewControllersForAppearance();
    for (ViewController *child : children) {
        if (child)
            child->beginAppearanceTransition(isAppearing, animated);
    }
}

void ViewController::endAppearanceTransition()
{
    QPointer<ViewController> self(this);
    // Passes on the animated flag saved by the matching begin; with no transition under way the
    // call does nothing.
    if (m_appearState == AppearState::Appearing) {
        m_appearState = AppearState::Appeared;
        viewDidAppear(m_pendingAnimated);
    } else if (m_appearState == AppearState::Disappearing) {
        m_appearState = AppearState::Disappeared;
        viewDidDisappear(m_pendingAnimated);
    } else {
        return;
    }
    if (!self)
        return;
    // Every child still half-way follows, also one that left the appearance set meanwhile.
    const auto children = childViewControllers();
    for (ViewController *child : children) {
        if (child && (child->m_appearState == AppearState::Appearing
                      || child->m_appearState == AppearState::Disappearing))
            child->endAppearanceTransition();
    }
}

void ViewController::setAutomaticallyAdjustsScrollViewInsets(bool adjusts)
{
    if (adjusts == m_adjustsScrollViewInsets)
        return;
    m_adjustsScrollViewInsets = adjusts;
    adjustScrollViewInsets();
}

void ViewController::setBarInsets(int top, int bottom)
{
    // Negative overlaps are clamped to 0.
    m_barTop = qMax(0, top);
    m_barBottom = qMax(0, bottom);
    adjustScrollViewInsets();
}

namespace {
// Looks only at the view itself and its direct child widgets, skipping separate windows. The first
// scroll area found decides, so if it is not a TableViewScrollArea the result is null even when a
// later child is one.
TableViewScrollArea *firstScrollView(QWidget *view)
{
    if (auto *own = qobject_cast<TableViewScrollArea *>(view))
        return own;
    for (QObject *child : view->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget || widget->isWindow())
            continue;
        if (qobject_cast<QAbstractScrollArea *>(widget))
            return qobject_cast<TableViewScrollArea *>(widget); // only the platform's lists take insets
    }
    return nullptr;
}
} // namespace

// Tracks the applied amounts so that repeated calls replace rather than stack. With a list's own
// top inset of 10 and m_barTop 64, the top becomes 74 and m_appliedTop 64; if m_barTop later
// becomes 44, the top becomes 74 - 64 + 44 = 54.
void ViewController::adjustScrollViewInsets()
{
    if (!m_view)
        return;
    TableViewScrollArea *scroll = m_adjustsScrollViewInsets ? firstScrollView(m_view) : nullptr;
    // Only what was added here is taken back, so insets a screen set itself stay.
    if (m_insetScrollView && m_insetScrollView != scroll) {
        // The old scroll view gets back its own insets, for example 74 - 64 = 10; left and right
        // are written as 0.
        auto *old = static_cast<TableViewScrollArea *>(m_insetScrollView.data());
        const QMargins inset = old->contentInset();
        old->setContentInset(QMargins(0, inset.top() - m_appliedTop, 0, inset.bottom() - m_appliedBottom));
        m_insetScrollView = nullptr;
        m_appliedTop = m_appliedBottom = 0;
    }
    // With adjustment off or no list found, only the old view's restore above takes place.
    if (!scroll)
        return;
    const QMargins inset = scroll->contentInset();
    scroll->setContentInset(
        QMargins(0, inset.top() - m_appliedTop + m_barTop, 0, inset.bottom() - m_appliedBottom + m_barBottom));
    m_insetScrollView = scroll;
    m_appliedTop = m_barTop;
    m_appliedBottom = m_barBottom;
}

void ViewController::setTitle(const QString &title)
{
    m_title = title;
    // The items are created on demand here, so a title set before either item was asked for still
    // reaches both.
    navigationItem()->setTitle(title);
    tabBarItem()->setTitle(title);
}

NavigationItem *ViewController::navigationItem()
{
    if (!m_navigationItem)
        m_navigationItem = new NavigationItem(this);
    return m_navigationItem;
}

TabBarItem *ViewController::tabBarItem()
{
    if (!m_tabBarItem)
        m_tabBarItem = new TabBarItem(this);
    return m_tabBarItem;
}

NavigationController *ViewController::navigationController() const
{
    // Walks parent controllers only, not the presenter chain, so a presented screen has no
    // navigation controller unless it sits inside one.
    for (ViewController *p = m_parent; p; p = p->m_parent) {
        if (auto *nav = qobject_cast<NavigationController *>(p))
            return nav;
    }
    return nullptr;
}

TabBarController *ViewController::tabBarController() const
{
    for (ViewController *p = m_parent; p; p = p->m_parent) {
        if (auto *tab = qobject_cast<TabBarController *>(p))
            return tab;
    }
    return nullptr;
}

Window *ViewController::window() const
{
    // Follows widget parents up from the view; the result is null while the view is unloaded or
    // not inside a Window.
    for (QWidget *w = m_view; w; w = w->parentWidget()) {
        if (auto *window = qobject_cast<Window *>(w))
            return window;
    }
    return nullptr;
}

QList<ViewController *> ViewController::childViewControllers() const
{
    // m_children holds QPointers, so controllers that have already been destroyed are skipped.
    QList<ViewController *> list;
    for (const auto &child : m_children) {
        if (child)
            list.append(child);
    }
    return list;
}

void ViewController::attachChild(ViewController *child)
{
    // Takes the child out of any previous parent's list first, so a child is in at most one list;
    // QObject parentage then makes this controller delete it.
    if (!child || child == this)
        return;
    if (child->m_parent && child->m_parent != this)
        child->m_parent->detachChild(child);
    if (!m_children.contains(child))
        m_children.append(child);
    child->m_parent = this;
    child->setParent(this);
}

void ViewController::detachChild(ViewController *child)
{
    // Also prunes pointers to destroyed children. The QObject parent is left unchanged, so a
    // removed child stays owned here.
    m_children.removeAll(child);
    m_children.removeAll(nullptr);
    if (child && child->m_parent == this) {
        child->m_parent = nullptr;
        // Stops watching the child's view and drops any pending viewLoaded connection made by
        // watchChildView.
        if (child->m_view)
            child->m_view->removeEventFilter(this);
        disconnect(child, &ViewController::viewLoaded, this, nullptr);
    }
}

void ViewController::addChildViewController(ViewController *child)
{
    // Re-adding a present child does nothing. A child of another parent first leaves it, which
    // runs its didMoveToParentViewController(nullptr).
    if (!child || child == this || child->m_parent == this)
        return;
    if (child->m_parent)
        child->removeFromParentViewController();
    child->willMoveToParentViewController(this);
    attachChild(child);
    // Watching the child's view lets the reparenting of that view drive the child's appearance
    // hooks.
    watchChildView(child);
}

void ViewController::removeFromParentViewController()
{
    ViewController *parent = m_parent;
    if (!parent)
        return;
    // Unlinks first, so that didMoveToParentViewController(nullptr) runs with no parent set.
    parent->detachChild(this);
    didMoveToParentViewController(nullptr);
}

void ViewController::watchChildView(ViewController *child)
{
    if (child->m_view) {
        child->m_view->installEventFilter(this);
    } else {
        // The view is not loaded yet, so the filter is installed once it loads, unless the child
        // has left this parent by then.
        connect(child, &ViewController::viewLoaded, this, [this, child] {
            if (child->m_parent == this && child->m_view)
                child->m_view->installEventFilter(this);
        });
    }
}

bool ViewController::isInViewTree(const ViewController *child) const
{
    // QWidget::isAncestorOf stops at window boundaries, so a child view shown in a separate window
    // counts as outside the tree.
    return m_view && child->m_view && m_view->isAncestorOf(child->m_view);
}

void ViewController::childViewMoved(ViewController *child)
{
    // Suppressed while transitionFromViewController moves views, because that method drives the
    // hooks itself.
    if (m_suppressChildTracking > 0)
        return;
    // A parent that is off screen or disappearing makes no child appear or disappear.
    if (m_appearState != AppearState::Appeared && m_appearState != AppearState::Appearing)
        return;
    const bool inTree = isInViewTree(child);
    const bool childShown = child->m_appearState == AppearState::Appeared
                            || child->m_appearState == AppearState::Appearing;
    // Acts only on a mismatch: a view that entered the tree while its child is not shown, or one
    // that left while the child is shown.
    if (inTree == childShown)
        return;
    // The hooks run unanimated. With the parent Appeared, an added child view goes to Appeared at
    // once; with the parent Appearing, the child waits in Appearing; a removed view goes straight
    // to Disappeared.
    child->beginAppearanceTransition(inTree, false);
    // While this controller is still appearing its own end brings the child along.
    if (m_appearState == AppearState::Appeared || !inTree)
        child->endAppearanceTransition();
}

bool ViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Watched objects are this controller's view and the child views registered by watchChildView.
    // ChildPolished arrives once the child is fully built, so the scroll-area casts in
    // firstScrollView can work.
    if (watched == m_view) {
        if (event->type() == QEvent::Resize)
            viewDidLayoutSubviews();
        else if (event->type() == QEvent::ChildPolished || event->type() == QEvent::ChildRemoved)
            adjustScrollViewInsets(); // the first scroll view may have come or gone
    } else if (event->type() == QEvent::ParentChange) {
        // For other objects, only a child controller's view being reparented matters.
        for (const auto &child : std::as_const(m_children)) {
            if (child && child->m_view == watched) {
                childViewMoved(child);
                break;
            }
        }
    }
    // Never consumes an event, so the watched widgets still receive everything.
    return QObject::eventFilter(watched, event);
}

QList<ViewController *> ViewController::childViewControllersForAppearance() const
{
    QList<ViewController *> list;
    // Default set: only the children whose views lie in this view's tree.
    for (const auto &child : m_children) {
        if (child && isInViewTree(child))
            list.append(child);
    }
    return list;
}

void ViewController::transitionFromViewController(ViewController *from, ViewController *to, double duration,
                                                  const std::function<void(Animation *)> &animations,
                                                  const std::function<void(bool)> &completion)
{
    // An invalid pair reports completion(false) synchronously and touches no views.
    if (!from || !to || from == to || from->m_parent != this || to->m_parent != this || !from->m_view) {
        qCWarning(lcPlatformUi) << "transition between controllers that are not both children";
        if (completion)
            completion(false);
        return;
    }
    // to's view takes from's place: the same parent widget and the same geometry.
    QWidget *container = from->m_view->parentWidget();
    // Hooks run only if this controller is fully Appeared; the transition counts as animated when
    // the duration is above 0.
    const bool shown = m_appearState == AppearState::Appeared;
    // Raised for the whole switch so the reparenting below does not also trigger childViewMoved;
    // the completion lowers it again.
    ++m_suppressChildTracking;
    QWidget *toView = to->view();
    toView->setParent(container);
    toView->setGeometry(from->m_view->geometry());
    toView->show();
    if (shown) {
        from->beginAppearanceTransition(false, duration > 0);
        to->beginAppearanceTransition(true, duration > 0);
    }
    QPointer<ViewController> self(this), fromGuard(from), toGuard(to);
    Animation *animation = Animation::animate(duration);
    if (animations)
        animations(animation);
    // Captures QPointers because any of the three controllers may be deleted before the animation
    // ends; each step checks its own pointer.
    animation->setCompletion([self, fromGuard, toGuard, shown, completion](bool finished) {
        if (fromGuard && fromGuard->m_view) {
            fromGuard->m_view->hide();
            // from's view leaves the container but is not deleted; its controller still owns it
            // and deletes it in its destructor.
            fromGuard->m_view->setParent(nullptr);
        }
        if (shown) {
            if (fromGuard)
                fromGuard->endAppearanceTransition();
            if (toGuard)
                toGuard->endAppearanceTransition();
        }
        if (self)
            --self->m_suppressChildTracking;
        if (completion)
            completion(finished);
    });
    animation->start();
}

void ViewController::presentViewController(ViewController *controller, bool animated, std::function<void()> completion)
{
    // A controller that is already presented somewhere is refused.
    if (!controller || controller == this || controller->m_presenting) {
        qCWarning(lcPlatformUi) << "cannot present this controller";
        return;
    }
    if (!controller->shouldBePresented())
        return;
    // The host is the outermost parent, followed down the chain of presented screens to the last
    // one, so a second presentation stacks on the first.
    ViewController *host = this;
    while (host->m_parent)
        host = host->m_parent;
    while (host->m_presented)
        host = host->m_presented;

    // Falls back to the key window when the host is off screen; the bounds come from that window,
    // or from the screen when there is no window.
    Window *win = host->window();
    if (!win)
        win = Screen::mainScreen()->keyWindow();

    // The host owns the presented controller as a QObject; finishDismiss deletes it later.
    controller->setParent(host);
    host->m_presented = controller;
    controller->m_presenting = host;
    // Recorded now so that dismissal knows whether to run the host's appear hooks again.
    controller->m_presenterWasAppeared = host->m_appearState == AppearState::Appeared;

    QWidget *view = controller->view();
    const QRect bounds = win ? win->rect() : Screen::mainScreen()->bounds();
    view->setParent(win);
    view->setGeometry(bounds);
    view->show();
    view->raise();

    // The hooks run only if the host was Appeared and the window is visible; otherwise the view is
    // shown without them.
    const bool shown = controller->m_presenterWasAppeared && win && !win->isHidden();
    if (shown) {
        host->beginAppearanceTransition(false, animated);
        controller->beginAppearanceTransition(true, animated);
    }
    QPointer<ViewController> hostGuard(host), guard(controller);
    // 0.3 s ease-out when animated; otherwise zero duration, so the completion still runs through
    // the same path.
    Animation *animation = Animation::animate(animated ? 0.3 : 0.0, Animation::Curve::EaseOut);
    // Cross-dissolve first sets opacity 0 with an immediate animation and then fades to 1;
    // otherwise the view starts one window height below and slides up to the top.
    if (animated && controller->m_modalTransitionStyle == ModalTransitionStyle::CrossDissolve) {
        Animation::animate(0)->setOpacity(view, 0.0)->start();
        animation->setOpacity(view, 1.0);
    } else if (animated) {
        view->move(0, bounds.height());
        animation->moveTo(view, QPoint(0, 0));
    }
    animation->setCompletion([hostGuard, guard, shown, completion = std::move(completion)](bool) {
        // A view left under an opacity effect is not repainted over the screens below
        // when they update, so they show through it: a fully faded-in view drops it.
        if (guard && guard->m_view && qobject_cast<QGraphicsOpacityEffect *>(guard->m_view->graphicsEffect())
            && Animation::opacity(guard->m_view) >= 1.0)
            guard->m_view->setGraphicsEffect(nullptr);
        if (shown) {
            if (hostGuard)
                hostGuard->endAppearanceTransition();
            if (guard)
                guard->endAppearanceTransition();
        }
        if (completion)
            completion();
    });
    animation->start();
}

void ViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion)
{
    // If this controller itself presents a screen, that screen is dismissed and this controller
    // stays.
    if (m_presented) {
        finishDismiss(m_presented, animated, std::move(completion));
        return;
    }
    // Presentations are made from the outermost controller, so a screen inside a
    // container answers for what its container presents, or for the container itself.
    ViewController *host = this;
    while (host->m_parent)
        host = host->m_parent;
    if (host->m_presented)
        host->finishDismiss(host->m_presented, animated, std::move(completion));
    else if (host->m_presenting)
        host->m_presenting->finishDismiss(host, animated, std::move(completion));
}

void ViewController::finishDismiss(ViewController *presented, bool animated, std::function<void()> completion)
{
    // Whatever the dismissed screen presents goes first, at once.
    if (presented->m_presented)
        presented->finishDismiss(presented->m_presented, false, {});

    // Appearing also counts as shown, so a dismissal during the present animation still ends with
    // viewDidDisappear.
    const bool shown = presented->m_appearState == AppearState::Appeared
                       || presented->m_appearState == AppearState::Appearing;
    // The presenter gets its appear hooks again only if it was Appeared when it presented.
    const bool presenterReturns = presented->m_presenterWasAppeared;
    if (shown)
        presented->beginAppearanceTransition(false, animated);
    if (presenterReturns)
        beginAppearanceTransition(true, animated);

    QPointer<ViewController> self(this), guard(presented);
    QWidget *view = presented->m_view;
    // 0.3 s ease-in when animated. A cross-dissolve fades out; otherwise the view slides down by
    // its parent's height, or by its own height when it has no parent.
    Animation *animation = Animation::animate(animated ? 0.3 : 0.0, Animation::Curve::EaseIn);
    if (view && animated) {
        if (presented->m_modalTransitionStyle == ModalTransitionStyle::CrossDissolve)
            animation->setOpacity(view, 0.0);
        else
            animation->moveTo(view, QPoint(0, view->parentWidget() ? view->parentWidget()->height() : view->height()));
    }
    animation->setCompletion([self, guard, shown, presenterReturns, completion = std::move(completion)](bool) {
        // Order: hide and end the dismissed screen, end the presenter, clear the presenter's link
        // only if it still points here, then delete the screen later so it outlives this callback;
        // the caller's completion runs last.
        if (guard) {
            if (guard->m_view)
                guard->m_view->hide();
            if (shown)
                guard->endAppearanceTransition();
        }
        if (self) {
            if (presenterReturns)
                self->endAppearanceTransition();
            if (self->m_presented == guard)
                self->m_presented = nullptr;
        }
        if (guard) {
            guard->m_presenting = nullptr;
            guard->deleteLater();
        }
        if (completion)
            completion();
    });
    animation->start();
}
