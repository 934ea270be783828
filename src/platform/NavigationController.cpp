/*
 * Keeps a stack of child controllers and shows the top one's view in a content widget under a
 * shared NavigationBar. Every stack change funnels into replaceStack. replaceStack attaches
 * newcomers, rebuilds m_stack, saves and restores bar looks, and starts appearance transitions. It
 * then places the new top view, refreshes the bar, and runs an Animation. The animation's
 * completion hides the old view, ends the transitions, and detaches and deletes removed
 * controllers. layoutContent runs on load, on layout passes, when the bar is hidden or shown, and
 * on bar translucency changes. contentRect and placeTopView decide where the top view sits and
 * which bar insets it gets.
 */
#include "NavigationController.h"

#include "Animation.h"
#include "BarButtonItem.h"
#include "Images.h"
#include "NavigationBar.h"
#include "NavigationItem.h"
#include "Screen.h"
#include "TabBarController.h"
#include "UiLogging.h"

#include <QWidget>

#include <algorithm>

namespace {
constexpr double kPushDuration = 0.3;
}

NavigationController::NavigationController(ViewController *rootViewController, QObject *parent)
    : ViewController(parent)
{
    // The root is attached without appearance transitions. A null root leaves the stack empty.
    if (rootViewController) {
        attachChild(rootViewController);
        m_stack.append(rootViewController);
    }
}

NavigationController::~NavigationController()
{
    // Deleted here only while the bar is parentless, meaning it never went into a view. Once
    // parented, the view deletes it, and the QPointer covers a view that went first.
    if (m_bar && !m_bar->parent())
        delete m_bar.data();
}

NavigationBar *NavigationController::navigationBar()
{
    if (!m_bar) {
        m_bar = new NavigationBar;
        // Lets translucency changes move the top view.
        connect(m_bar, &NavigationBar::translucencyChanged, this, &NavigationController::layoutContent);
    }
    return m_bar;
}

void NavigationController::setNavigationBarHidden(bool hidden, bool /*animated*/)
{
    // The animated flag is ignored; the change is applied at once.
    m_barHidden = hidden;
    layoutContent();
}

QList<ViewController *> NavigationController::viewControllers() const
{
    // m_stack holds QPointers, so deleted controllers drop out here. Every stack accessor reads
    // this filtered list.
    QList<ViewController *> list;
    for (const auto &vc : m_stack) {
        if (vc)
            list.append(vc);
    }
    return list;
}

ViewController *NavigationController::topViewController() const
{
    const auto list = viewControllers();
    return list.isEmpty() ? nullptr : list.last();
}

ViewController *NavigationController::visibleViewController() const
{
    // Only one level is checked: this controller's presented screen, then the top's.
    if (ViewController *presented = presentedViewController())
        return presented;
    ViewController *top = topViewController();
    if (top && top->presentedViewController())
        return top->presentedViewController();
    return top;
}

BarButtonItem *NavigationController::defaultBackItem()
{
    // Created once and owned by this controller; tapping it pops with animation. A null image
    // falls back to a text item.
    if (!m_backItem) {
        const QImage image = Images::named(QStringLiteral("ico_nav_back"));
        auto pop = [this] { popViewControllerAnimated(true); };
        m_backItem = image.isNull() ? new BarButtonItem(QStringLiteral("‹"), pop, this)
                                    : new BarButtonItem(image, pop, this);
        m_backItem->setObjectName(QStringLiteral("defaultBackItem"));
        m_backItem->widget()->setObjectName(QStringLiteral("defaultBackButton"));
    }
    return m_backItem;
}

QRect NavigationController::contentRect() const
{
    const QRect full = isViewLoaded() ? viewIfLoaded()->rect() : Screen::mainScreen()->bounds();
    // With an opaque bar shown, the top edge moves down by kHeight. A 320×568 view gives a rect
    // starting at y 64 with height 504. Before load, the screen bounds are used.
    if (m_barHidden || !m_bar || m_bar->isTranslucent())
        return full;
    return full.adjusted(0, NavigationBar::kHeight, 0, 0);
}

void NavigationController::loadView()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("navigationView"));
    view->resize(Screen::mainScreen()->size());
    m_content = new QWidget(view);
    m_content->setObjectName(QStringLiteral("navigationContent"));
    navigationBar()->setParent(view);
    m_bar->show();
    setView(view);
    // The top view goes into m_content, under the bar.
    if (ViewController *top = topViewController()) {
        QWidget *topView = top->view();
        topView->setParent(m_content);
        topView->show();
    }
    // Lays out before refreshBar, so the bar already has its width when it places the items.
    layoutContent();
    refreshBar();
}

void NavigationController::viewDidLayoutSubviews()
{
    layoutContent();
}

void NavigationController::layoutContent()
{
    QWidget *view = viewIfLoaded();
    // Nothing is laid out before the view loads.
    if (!view)
        return;
    m_content->setGeometry(view->rect());
    m_bar->setGeometry(0, 0, view->width(), NavigationBar::kHeight);
    m_bar->setVisible(!m_barHidden);
    // Raised so a translucent bar covers the top of the content.
    m_bar->raise();
    if (ViewController *top = topViewController()) {
        if (QWidget *topView = top->viewIfLoaded())
            placeTopView(top, topView);
    }
}

void NavigationController::placeTopView(ViewController *top, QWidget *topView)
{
    const QRect area = contentRect();
    topView->setGeometry(area);
    // How far the bars lie over the screen: the navigation bar when it is shown and
    // translucent, a translucent tab bar that is shown under the stack.
    int over = 0;
    // The bar counts only when shown and translucent. With a full-view area (top 0), over is 64.
    // qMax keeps it from going negative.
    if (!m_barHidden && m_bar && m_bar->isTranslucent())
        over = qMax(0, NavigationBar::kHeight - area.top());
    int under = 0;
    if (TabBarController *tabs = tabBarController()) {
        if (!tabs->isTabBarHidden() && tabs->tabBar()->isTranslucent())
            under = TabBar::kHeight;
    }
    top->setBarInsets(over, under);
}

void NavigationController::refreshBar()
{
    // Does nothing until the bar exists. The back item is offered only when more than one
    // controller is stacked; the bar decides whether to show it.
    if (!m_bar)
        return;
    ViewController *top = topViewController();
    navigationBar()->showItem(top ? top->navigationItem() : nullptr,
                              viewControllers().size() > 1 ? defaultBackItem() : nullptr);
}

void NavigationController::switchBarLook(ViewController *oldTop, ViewController *newTop,
                                         const QList<ViewController *> &newStack)
{
    NavigationBar *bar = navigationBar();
    // Drops looks whose controller was deleted or left the stack.
    m_barLooks.removeIf([&newStack](const auto &entry) { return !entry.first || !newStack.contains(entry.first); });
    auto recorded = [this](ViewController *controller) {
        return std::find_if(m_barLooks.begin(), m_barLooks.end(),
                            [controller](const auto &entry) { return entry.first == controller; });
    };
    // An old top that stays on the stack is covered, so its current look is saved for when it
    // returns.
    if (oldTop && newStack.contains(oldTop)) {
        if (auto it = recorded(oldTop); it != m_barLooks.end())
            it->second = bar->look();
        else
            m_barLooks.append({oldTop, bar->look()});
    }
    if (!newTop)
        return;
    if (auto it = recorded(newTop); it != m_barLooks.end()) {
        bar->setLook(it->second);
        return;
    }
    // A top with no saved look gets the root's look, if one was recorded; otherwise the bar keeps
    // its current look. Example: with [R], pushing A saves R's look and A starts from it. If A
    // restyles and B is pushed, A's look is saved and B gets R's look. Popping B gives A its own
    // look back.
    if (auto root = recorded(newStack.first()); root != m_barLooks.end())
        bar->setLook(root->second);
}

QList<ViewController *> NavigationController::childViewControllersForAppearance() const
{
    // Only the top screen takes part in appearance forwarding.
    if (ViewController *top = topViewController())
        return {top};
    return {};
}

void NavigationController::pushViewController(ViewController *controller, bool animated)
{
    if (!controller || viewControllers().contains(controller)) {
        qCWarning(lcPlatformUi) << "cannot push a controller that is null or already on the stack";
        return;
    }
    if (controller->parentViewController()) {
        qCWarning(lcPlatformUi) << "cannot push a controller that belongs to another container";
        return;
    }
    // pushing=true makes the new view slide in from the right.
    replaceStack(viewControllers() << controller, animated, true);
}

ViewController *NavigationController::popViewControllerAnimated(bool animated)
{
    auto stack = viewControllers();
    // The root is never popped. The returned controller stays alive until the animation completion
    // deletes it later.
    if (stack.size() <= 1)
        return nullptr;
    ViewController *popped = stack.takeLast();
    replaceStack(stack, animated, false);
    return popped;
}

QList<ViewController *> NavigationController::popToViewController(ViewController *controller, bool animated)
{
    const auto stack = viewControllers();
    const int index = int(stack.indexOf(controller));
    if (index < 0) {
        qCWarning(lcPlatformUi) << "cannot pop to a controller that is not on the stack";
        return {};
    }
    // Popping to the current top is a no-op.
    if (index == stack.size() - 1)
        return {};
    replaceStack(stack.mid(0, index + 1), animated, false);
    return stack.mid(index + 1);
}

QList<ViewController *> NavigationController::popToRootViewControllerAnimated(bool animated)
{
    const auto stack = viewControllers();
    if (stack.isEmpty())
        return {};
    return popToViewController(stack.first(), animated);
}

void NavigationController::setViewControllers(const QList<ViewController *> &controllers, bool animated)
{
    QList<ViewController *> unique;
    for (ViewController *vc : controllers) {
        // Nulls and duplicates are dropped, and the first occurrence is kept.
        if (vc && !unique.contains(vc))
            unique.append(vc);
    }
    const auto old = viewControllers();
    // Counts as a push when the new top is new. Old [A,B] to new [A,C] pushes; to [A] it pops.
    const bool pushing = !unique.isEmpty() && !old.contains(unique.last());
    replaceStack(unique, animated, pushing);
}

void NavigationController::replaceStack(const QList<ViewController *> &newStack, bool animated, bool pushing)
{
    const QList<ViewController *> oldStack = viewControllers();
    QPointer<ViewController> oldTop = oldStack.isEmpty() ? nullptr : oldStack.last();
    QPointer<ViewController> newTop = newStack.isEmpty() ? nullptr : newStack.last();

    // Collected before m_stack is overwritten. attachChild runs only for controllers that were not
    // on the stack before.
    QList<QPointer<ViewController>> removed;
    for (ViewController *vc : oldStack) {
        if (!newStack.contains(vc))
            removed.append(vc);
    }
    for (ViewController *vc : newStack) {
        if (!oldStack.contains(vc))
            attachChild(vc);
    }
    m_stack.clear();
    for (ViewController *vc : newStack)
        m_stack.append(vc);

    // Runs after m_stack holds the new stack.
    if (TabBarController *tabs = tabBarController())
        tabs->updateTabBarVisibility();

    const bool onScreen = appearState() == AppearState::Appeared || appearState() == AppearState::Appearing;
    const bool topChanges = oldTop != newTop;
    // The bar look switches even off screen. Transitions start only while this controller is
    // appearing or has appeared.
    if (topChanges)
        switchBarLook(oldTop, newTop, newStack);
    if (topChanges && onScreen) {
        if (oldTop)
            oldTop->beginAppearanceTransition(false, animated);
        if (newTop)
            newTop->beginAppearanceTransition(true, animated);
    }

    QPointer<QWidget> oldView = oldTop ? oldTop->viewIfLoaded() : nullptr;
    QPointer<QWidget> newView;
    // The new view is placed, shown and raised above the old one only once the stack's view is
    // loaded.
    if (topChanges && newTop && isViewLoaded()) {
        newView = newTop->view();
        newView->setParent(m_content);
        placeTopView(newTop, newView);
        newView->show();
        newView->raise();
    }
    refreshBar();
    emit stackChanged();

    const bool slide = animated && topChanges && oldView && newView;
    const int width = isViewLoaded() ? viewIfLoaded()->width() : 0;
    // Without a slide, a zero-length animation still runs, so the same completion cleanup always
    // happens.
    Animation *animation = Animation::animate(slide ? kPushDuration : 0.0, Animation::Curve::EaseInOut);
    if (slide) {
        const QPoint home = contentRect().topLeft();
        // At width 320, a push moves the new view from x 320 to 0 and the old one to -106. A pop
        // raises the old view so it slides out over the new one.
        if (pushing) {
            newView->move(home.x() + width, home.y());
            animation->moveTo(newView, home)->moveTo(oldView, QPoint(home.x() - width / 3, home.y()));
        } else {
            oldView->raise();
            newView->move(home.x() - width / 3, home.y());
            animation->moveTo(newView, home)->moveTo(oldView, QPoint(home.x() + width, home.y()));
        }
    }
    // The completion may outlive this controller; every use of self is guarded.
    QPointer<NavigationController> self(this);
    animation->setCompletion([self, oldTop, newTop, oldView, topChanges, removed](bool) {
        // The old view stays visible if its controller is top again by then.
        if (topChanges && oldView && self && oldTop != self->topViewController())
            oldView->hide();
        if (topChanges) {
            if (oldTop)
                oldTop->endAppearanceTransition();
            if (newTop)
                newTop->endAppearanceTransition();
        }
        for (const auto &vc : removed) {
            if (!vc)
                continue;
            // A removed controller that is back on the stack is skipped. Otherwise it is deleted
            // even when self is gone.
            if (self && self->m_stack.contains(vc))
                continue; // put back on the stack meanwhile
            if (self)
                self->detachChild(vc);
            vc->deleteLater();
        }
        if (self)
            self->layoutContent();
    });
    animation->start();
}
