/*
 * Tests that a Window owns the controller tree under it. Deleting the window destroys its
 * TabBarController and the NavigationControllers inside it. Replacing the root destroys the old
 * frame. QPointer watches report each deletion by becoming null.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/NavigationController.h"
#include "platform/TabBarController.h"
#include "platform/ViewController.h"
#include "platform/Window.h"

#include <QPointer>
#include <QTest>

// The app replaces whole frames (login stack ↔ tab frame) and drops windows (lock
// screen): nested containers must go down cleanly with whatever holds them.
class WindowTeardownTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void deletingAWindowTakesNestedContainersAlong()
    {
        TestEnvironment env;
        // Nothing here is given a parent; ownership passes through setViewControllers and
        // setRootViewController, so only the window is deleted by hand.
        auto *window = new Window;
        auto *tabs = new TabBarController;
        QList<ViewController *> stacks;
        for (int i = 0; i < 4; ++i) {
            auto *nav = new NavigationController(new ViewController);
            nav->pushViewController(new ViewController, false);
            stacks << nav;
        }
        tabs->setViewControllers(stacks);
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        QPointer<ViewController> watchTabs = tabs;
        QPointer<ViewController> watchNav = stacks.first();
        delete window;
        // Checked straight after delete, so the nested controllers go down during the window's own
        // destruction.
        QVERIFY(!watchTabs);
        QVERIFY(!watchNav);
    }

    void replacingTheRootTakesTheOldFrameAlong()
    {
        TestEnvironment env;
        Window window;
        auto *tabs = new TabBarController;
        tabs->setViewControllers({new NavigationController(new ViewController)});
        window.setRootViewController(tabs);
        window.makeKeyAndVisible();
        QPointer<ViewController> watch = tabs;
        window.setRootViewController(new NavigationController(new ViewController));
        // QTRY allows the old root to be destroyed later from the event loop rather than inside
        // setRootViewController.
        QTRY_VERIFY(!watch);
    }
};

REGISTER_TEST(WindowTeardownTest);
#include "WindowTeardownTest.moc"
