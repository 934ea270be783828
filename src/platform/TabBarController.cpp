/*
 * Keeps a list of child view controllers, shows only the selected one's view inside a content
 * widget and places the TabBar along the bottom. Clicks on the bar come back through
 * setSelectedIndex. When the controller is on screen, that method brackets the switch with
 * appearance transitions. layoutContent() is the one place that sizes the content, the bar and the
 * selected view, and it does nothing until the view is loaded. The bar hides while the selected
 * navigation controller holds a pushed controller that asks to hide the bottom bar.
 */
#include "TabBarController.h"

#include "NavigationController.h"
#include "Screen.h"
#include "TabBar.h"
#include "TabBarItem.h"
#include "UiLogging.h"

#include <QWidget>

TabBarController::TabBarController(QObject *parent)
    : ViewController(parent)
{
}

TabBarController::~TabBarController()
{
    // The bar starts without a parent. Once loadView has given it one, the view's deletion takes
    // it, so only a bar that never got a parent is deleted here.
    if (m_tabBar && !m_tabBar->parent())
        delete m_tabBar.data();
}

TabBar *TabBarController::tabBar()
{
    if (!m_tabBar) {
        // Created on first use, even before the view loads, so items and selection can be set
        // early.
        m_tabBar = new TabBar;
        connect(m_tabBar, &TabBar::itemClicked, this, &TabBarController::setSelectedIndex);
    }
    return m_tabBar;
}

QList<ViewController *> TabBarController::viewControllers() const
{
    QList<ViewController *> list;
    // A child deleted elsewhere drops out of this list, which shifts the indexes of the children
    // after it.
    for (const auto &vc : m_controllers) {
        if (vc)
            list.append(vc);
    }
    return list;
}

ViewController *TabBarController::selectedViewController() const
{
    const auto list = viewControllers();
    return m_selectedIndex >= 0 && m_selectedIndex < list.size() ? list.at(m_selectedIndex) : nullptr;
}

void TabBarController::setViewControllers(const QList<ViewController *> &controllers)
{
    // Nulls and duplicates are dropped, and each controller keeps its first position.
    QList<ViewController *> unique;
    for (ViewController *vc : controllers) {
        if (vc && !unique.contains(vc))
            unique.append(vc);
    }
    const QList<ViewController *> old = viewControllers();
    QPointer<ViewController> oldSelected = selectedViewController();
    // Appearing counts as on screen too, so a change made during an appearance still gets its own
    // transitions.
    const bool onScreen = appearState() == AppearState::Appeared || appearState() == AppearState::Appearing;

    for (ViewController *vc : unique)
        attachChild(vc);
    m_controllers.clear();
    for (ViewController *vc : unique)
        m_controllers.append(vc);

    // The old selection stays selected if it is still listed, at its new position. Otherwise the
    // first tab is selected, or −1 when the list is empty. Example: old [A, B] with B selected and
    // new [C, B] selects index 1.
    int index = oldSelected ? int(unique.indexOf(oldSelected)) : -1;
    if (index < 0)
        index = unique.isEmpty() ? -1 : 0;
    m_selectedIndex = index;
    ViewController *newSelected = selectedViewController();

    QList<TabBarItem *> items;
    for (ViewController *vc : unique)
        items.append(vc->tabBarItem());
    tabBar()->setItems(items);
    tabBar()->setSelectedIndex(m_selectedIndex);

    // Transitions begin before layoutContent reparents and shows the new view and end after it.
    // They run only when the selected controller really changed.
    if (oldSelected != newSelected && onScreen) {
        if (oldSelected)
            oldSelected->beginAppearanceTransition(false, false);
        if (newSelected)
            newSelected->beginAppearanceTransition(true, false);
    }
    layoutContent();
    if (oldSelected != newSelected && onScreen) {
        if (oldSelected)
            oldSelected->endAppearanceTransition();
        if (newSelected)
            newSelected->endAppearanceTransition();
    }
    // Controllers no longer listed are detached and their views hidden. Each is deleted once
    // control returns to the event loop.
    for (ViewController *vc : old) {
        if (!unique.contains(vc)) {
            detachChild(vc);
            if (QWidget *view = vc->viewIfLoaded())
                view->hide();
            vc->deleteLater();
        }
    }
    updateTabBarVisibility();
}

void TabBarController::setSelectedIndex(int index)
{
    const auto list = viewControllers();
    if (index < 0 || index >= list.size()) {
        qCWarning(lcPlatformUi) << "no tab at index" << index;
        return;
    }
    // Selecting the current tab does nothing and emits no signal.
    if (index == m_selectedIndex)
        return;
    QPointer<ViewController> oldSelected = selectedViewController();
    QPointer<ViewController> newSelected = list.at(index);
    const bool onScreen = appearState() == AppearState::Appeared || appearState() == AppearState::Appearing;
    if (onScreen) {
        if (oldSelected)
            oldSelected->beginAppearanceTransition(false, false);
        newSelected->beginAppearanceTransition(true, false);
    }
    m_selectedIndex = index;
    tabBar()->setSelectedIndex(index);
    // Whether the bar hides depends on the newly selected controller's stack, so it is worked out
    // before the layout.
    updateTabBarVisibility();
    layoutContent();
    if (onScreen) {
        if (oldSelected)
            oldSelected->endAppearanceTransition();
        if (newSelected)
            newSelected->endAppearanceTransition();
    }
    // Emitted only after the transitions have ended.
    emit selectedIndexChanged(index);
}

void TabBarController::setSelectedViewController(ViewController *controller)
{
    // A controller that is not listed, or null, is ignored without the warning a bad index gets.
    const int index = int(viewControllers().indexOf(controller));
    if (index >= 0)
        setSelectedIndex(index);
}

void TabBarController::updateTabBarVisibility()
{
    bool hidden = false;
    if (auto *nav = qobject_cast<NavigationController *>(selectedViewController())) {
        const auto stack = nav->viewControllers();
        // Starts at 1, so the root of the stack never hides the bar. Any pushed controller that
        // asks to hide it does, wherever it sits above the root.
        for (int i = 1; i < stack.size(); ++i) {
            if (stack.at(i)->hidesBottomBarWhenPushed())
                hidden = true;
        }
    }
    // Relayout only when the state changes.
    if (hidden == m_tabBarHidden)
        return;
    m_tabBarHidden = hidden;
    layoutContent();
}

void TabBarController::loadView()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("tabBarView"));
    // The view starts at the screen's size. The bar is reparented into it after the content widget
    // and is raised again at every layout.
    view->resize(Screen::mainScreen()->size());
    m_content = new QWidget(view);
    m_content->setObjectName(QStringLiteral("tabBarContent"));
    tabBar()->setParent(view);
    setView(view);
    layoutContent();
}

void TabBarController::viewDidLayoutSubviews()
{
    layoutContent();
}

QList<ViewController *> TabBarController::childViewControllersForAppearance() const
{
    // Only the selected child is reported for appearance calls; the others count as off screen.
    if (ViewController *selected = selectedViewController())
        return {selected};
    return {};
}

void TabBarController::layoutContent()
{
    QWidget *view = viewIfLoaded();
    if (!view)
        return;
    const QRect full = view->rect();
    m_content->setGeometry(full);
    m_tabBar->setGeometry(0, full.height() - TabBar::kHeight, full.width(), TabBar::kHeight);
    m_tabBar->setVisible(!m_tabBarHidden);
    m_tabBar->raise();
    // An opaque, visible bar takes its 49 px off the bottom: on a 375×667 view the selected view
    // gets 375×618. A translucent or hidden bar leaves it the full 667.
    const QRect area = (m_tabBarHidden || m_tabBar->isTranslucent())
                           ? full
                           : full.adjusted(0, 0, 0, -TabBar::kHeight);
    ViewController *selected = selectedViewController();
    for (ViewController *vc : viewControllers()) {
        // Only the selected controller's view is loaded on demand. The others are touched only if
        // their view already exists.
        QWidget *childView = vc == selected ? vc->view() : vc->viewIfLoaded();
        if (!childView)
            continue;
        if (vc == selected) {
            if (childView->parentWidget() != m_content)
                childView->setParent(m_content);
            childView->setGeometry(area);
            childView->show();
        } else if (childView->parentWidget() == m_content) {
            childView->hide();
        }
    }
}
