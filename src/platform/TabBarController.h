#pragma once

#include "TabBar.h"
#include "ViewController.h"

// Screens side by side, one shown at a time, picked with the tab bar. The bar is
// hidden while the selected screen is a navigation stack whose pushed screens
// asked to hide it (hidesBottomBarWhenPushed).
class TabBarController : public ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TabBarController)
public:
    explicit TabBarController(QObject *parent = nullptr);
    ~TabBarController() override;

    TabBar *tabBar();

    // Takes ownership; screens no longer in the list are deleted later.
    void setViewControllers(const QList<ViewController *> &controllers);
    QList<ViewController *> viewControllers() const;

    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    ViewController *selectedViewController() const;
    void setSelectedViewController(ViewController *controller);

    bool isTabBarHidden() const { return m_tabBarHidden; }
    // Recomputes whether the bar is hidden (navigation stacks call it when they change).
    void updateTabBarVisibility();

signals:
    void selectedIndexChanged(int index);

protected:
    void loadView() override;
    void viewDidLayoutSubviews() override;
    QList<ViewController *> childViewControllersForAppearance() const override;

private:
    void layoutContent();

    QList<QPointer<ViewController>> m_controllers;
    QPointer<TabBar> m_tabBar; // inside the view once loaded, which may go first
    QPointer<QWidget> m_content;
    int m_selectedIndex = -1;
    bool m_tabBarHidden = false;
};
