/*
 * Exercises a navigation stack and its window through recording screens that append "Name.event"
 * strings to a shared log, then compares that log and the resulting stack with expected values.
 * NavFixture builds the stack, optionally shows the window and clears the log, so each test sees
 * only events caused by its own calls. Screens are always fetched by name through the fixture, so
 * one name maps to one live object. Data-driven rows cover push and the pop variants, while the
 * remaining tests cover hidden windows, deferred deletion of popped screens, root replacement,
 * lazy view loading, bar items, bar layout and rejected pushes.
 */
#include "RecordingController.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/BarButtonItem.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/NavigationItem.h"
#include "platform/Window.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

// A shown window whose root is a navigation stack of recording screens named by letter.
struct NavFixture
{
    // Events from every screen in call order, each as "Name.event"; screens append to it through
    // the pointer handed to them at construction.
    QStringList log;
    std::unique_ptr<Window> window = std::make_unique<Window>();
    NavigationController *nav = nullptr;
    // QPointer entries become null once a screen is deleted, which is how tests observe deferred
    // deletion.
    QHash<QString, QPointer<RecordingController>> screens;

    // The first name becomes the root and the rest are pushed unanimated in order, so {"A","B"}
    // leaves B on top; the list must not be empty because first() is called on it.
    explicit NavFixture(const QStringList &stack, bool shown = true)
    {
        nav = new NavigationController(screen(stack.first()));
        window->setRootViewController(nav);
        for (qsizetype i = 1; i < stack.size(); ++i)
            nav->pushViewController(screen(stack.at(i)), false);
        // Passing false leaves the window hidden, so no appearance events are sent during setup.
        if (shown)
            window->makeKeyAndVisible();
        // Drops the setup's load and appear events so expectations cover only the test's own
        // operation.
        log.clear();
    }

    // Returns the existing screen for a name, or creates one when none exists or the earlier one
    // has been deleted, so a name asked for after a deferred delete yields a fresh screen.
    RecordingController *screen(const QString &name)
    {
        if (!screens.value(name))
            screens.insert(name, new RecordingController(name, &log));
        return screens.value(name);
    }

    // Object names in viewControllers() order, which the expectations read as root first and top
    // last.
    QStringList stackNames() const
    {
        QStringList names;
        for (ViewController *vc : nav->viewControllers())
            names << vc->objectName();
        return names;
    }
};

class NavigationControllerTest final : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives the starting stack, an operation written "verb" or "verb:screen", the
    // animation flag, the exact expected log and the stack afterwards. Animated rows expect the
    // same events as unanimated ones, all logged by the time the call returns.
    void appearanceOrder_data()
    {
        QTest::addColumn<QStringList>("stack");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("animated");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("after");

        // The leaving top gets willDisappear before the new screen loads, so loading happens
        // inside the push, and both did-events follow both will-events.
        const QStringList push{"A.willDisappear", "B.load", "B.willAppear", "A.didDisappear", "B.didAppear"};
        const QStringList pop{"B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear"};
        const QStringList popFromC{"C.willDisappear", "A.willAppear", "C.didDisappear", "A.didAppear"};
        QTest::newRow("push") << QStringList{"A"} << "push:B" << false << push << QStringList{"A", "B"};
        QTest::newRow("push animated") << QStringList{"A"} << "push:B" << true << push << QStringList{"A", "B"};
        QTest::newRow("pop") << QStringList{"A", "B"} << "pop" << false << pop << QStringList{"A"};
        QTest::newRow("pop animated") << QStringList{"A", "B"} << "pop" << true << pop << QStringList{"A"};
        // Popping when only the root is on the stack keeps it in place and sends nothing.
        QTest::newRow("pop the root: nothing") << QStringList{"A"} << "pop" << false << QStringList{}
                                               << QStringList{"A"};
        // Screens between the top and the target are taken off without any event.
        QTest::newRow("popTo") << QStringList{"A", "B", "C"} << "popTo:A" << true << popFromC << QStringList{"A"};
        // Only the leaving top and the target get events; A, below the target, is untouched.
        QTest::newRow("popTo middle") << QStringList{"A", "B", "C"} << "popTo:B" << false
                                      << QStringList{"C.willDisappear", "B.willAppear", "C.didDisappear",
                                                     "B.didAppear"}
                                      << QStringList{"A", "B"};
        // The target is already on top, so the stack is unchanged and no event is sent.
        QTest::newRow("popTo the top: nothing") << QStringList{"A", "B"} << "popTo:B" << false << QStringList{}
                                                << QStringList{"A", "B"};
        QTest::newRow("popToRoot") << QStringList{"A", "B", "C"} << "popToRoot" << false << popFromC
                                   << QStringList{"A"};
        QTest::newRow("popToRoot animated") << QStringList{"A", "B", "C"} << "popToRoot" << true << popFromC
                                            << QStringList{"A"};
    }

    void appearanceOrder()
    {
        QFETCH(QStringList, stack);
        QFETCH(QString, operation);
        QFETCH(bool, animated);
        QFETCH(QStringList, events);
        QFETCH(QStringList, after);
        TestEnvironment env;
        NavFixture f(stack);

        // "pop" and "popToRoot" have no colon, so arg is empty for them; any verb not matched
        // below falls through to popToRoot.
        const QString verb = operation.section(QLatin1Char(':'), 0, 0);
        const QString arg = operation.section(QLatin1Char(':'), 1);
        if (verb == QLatin1String("push"))
            f.nav->pushViewController(f.screen(arg), animated);
        else if (verb == QLatin1String("pop"))
            f.nav->popViewControllerAnimated(animated);
        else if (verb == QLatin1String("popTo"))
            f.nav->popToViewController(f.screen(arg), animated);
        else
            f.nav->popToRootViewControllerAnimated(animated);

        QCOMPARE(f.log, events);
        QCOMPARE(f.stackNames(), after);
        // The top must match the last expected name and end in the appeared state, including rows
        // where no events were sent.
        QCOMPARE(f.nav->topViewController()->objectName(), after.last());
        QVERIFY(f.nav->topViewController()->isAppeared());
    }

    // Pushes and pops on a hidden window send no appear events; showing the window afterwards
    // gives the current top, A, one appear pair, and B, already popped, nothing.
    void hiddenStackSendsNoAppearanceEvents()
    {
        TestEnvironment env;
        NavFixture f({"A"}, false);
        f.nav->pushViewController(f.screen(QStringLiteral("B")), true);
        f.nav->popViewControllerAnimated(true);
        QVERIFY(!f.log.contains(QStringLiteral("B.willAppear")));
        QVERIFY(!f.log.contains(QStringLiteral("A.willAppear")));
        f.log.clear();
        f.window->makeKeyAndVisible();
        QCOMPARE(f.log, (QStringList{"A.willAppear", "A.didAppear"}));
    }

    void poppedScreensAreDeletedLater_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("deleted");
        QTest::newRow("pop") << "pop" << QStringList{"C"};
        QTest::newRow("popTo") << "popTo:A" << QStringList{"B", "C"};
        QTest::newRow("popToRoot") << "popToRoot" << QStringList{"B", "C"};
    }

    // Popped screens are returned bottom to top, are still alive when the pop returns, and go away
    // only once deferred deletions are processed; the root A is kept.
    void poppedScreensAreDeletedLater()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, deleted);
        TestEnvironment env;
        NavFixture f({"A", "B", "C"});
        QList<ViewController *> returned;
        if (operation == QLatin1String("pop"))
            returned << f.nav->popViewControllerAnimated(true);
        else if (operation == QLatin1String("popTo:A"))
            returned = f.nav->popToViewController(f.screen(QStringLiteral("A")), true);
        else
            returned = f.nav->popToRootViewControllerAnimated(true);

        QStringList returnedNames;
        for (ViewController *vc : returned)
            returnedNames << vc->objectName();
        QCOMPARE(returnedNames, deleted);
        // Still alive right after the pop, so a caller may look at what it popped.
        for (const QString &name : deleted)
            QVERIFY(f.screens.value(name));
        // Flushes pending deleteLater requests for all objects, which is the moment popped screens
        // are destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QString &name : deleted)
            QVERIFY2(!f.screens.value(name), qPrintable(name));
        QVERIFY(f.screens.value(QStringLiteral("A")));
    }

    // viewDidDisappear still sees the stack, yet navigationController() is null once the pop
    // returns, so the link is cut only after the last hook.
    void poppedScreenStillKnowsItsStackWhileLeaving()
    {
        TestEnvironment env;
        NavFixture f({"A"});
        // Records the container as seen from the last hook of a leaving screen.
        struct Probe final : ViewController
        {
            QPointer<NavigationController> seen;
            void viewDidDisappear(bool animated) override
            {
                ViewController::viewDidDisappear(animated);
                seen = navigationController();
            }
        };
        QPointer<Probe> probe = new Probe;
        f.nav->pushViewController(probe, false);
        f.nav->popViewControllerAnimated(true);
        QCOMPARE(probe->seen.data(), f.nav);
        QVERIFY(!probe->navigationController());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!probe);
    }

    // On a hidden window a new root loads its view but gets no appear events; replacing the root
    // of a shown window orders events like a push, sizes the new view to the window and deletes
    // the old root later. Hiding the window sends the disappear pair to the current root.
    void windowRootReplacement()
    {
        TestEnvironment env;
        QStringList log;
        Window window;
        QPointer<RecordingController> a = new RecordingController(QStringLiteral("A"), &log);
        window.setRootViewController(a);
        QCOMPARE(log, (QStringList{"A.load"}));
        window.makeKeyAndVisible();
        QCOMPARE(log, (QStringList{"A.load", "A.willAppear", "A.didAppear"}));
        log.clear();

        QPointer<RecordingController> b = new RecordingController(QStringLiteral("B"), &log);
        window.setRootViewController(b);
        QCOMPARE(log, (QStringList{"A.willDisappear", "B.load", "B.willAppear", "A.didDisappear", "B.didAppear"}));
        QCOMPARE(window.rootViewController(), b.data());
        QCOMPARE(b->view()->geometry(), window.rect());
        QVERIFY(a);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!a);
        log.clear();
        window.hide();
        QCOMPARE(log, (QStringList{"B.willDisappear", "B.didDisappear"}));
    }

    // view() loads once and keeps returning the same widget; a later loadViewIfNeeded leaves the
    // load count at 1, and the loaded view is 375 by 667.
    void viewLoadsOnceAndLazily()
    {
        TestEnvironment env;
        QStringList log;
        RecordingController vc(QStringLiteral("A"), &log);
        QVERIFY(!vc.isViewLoaded());
        QVERIFY(!vc.viewIfLoaded());
        QWidget *view = vc.view();
        QVERIFY(vc.isViewLoaded());
        QCOMPARE(vc.view(), view);
        vc.loadViewIfNeeded();
        QCOMPARE(vc.loads, 1);
        QCOMPARE(view->size(), QSize(375, 667));
        // Hooks are balanced: a second appear without a disappear does nothing.
        vc.beginAppearanceTransition(true, false);
        vc.endAppearanceTransition();
        vc.beginAppearanceTransition(true, false);
        vc.endAppearanceTransition();
        QCOMPARE(log, (QStringList{"A.load", "A.willAppear", "A.didAppear"}));
    }

    // The root shows no left item; a pushed screen gets the controller's shared default back item
    // unless it sets its own left item or hides the back button.
    void defaultBackItemAndOwnLeftItem()
    {
        TestEnvironment env;
        NavFixture f({"A"});
        NavigationBar *bar = f.nav->navigationBar();
        QVERIFY(!bar->leftView());

        f.nav->pushViewController(f.screen(QStringLiteral("B")), false);
        QWidget *back = f.nav->defaultBackItem()->widget();
        QCOMPARE(bar->leftView(), back);
        QVERIFY(back->isVisibleTo(bar));

        // Tapping the default back item pops.
        QTest::mouseClick(back, Qt::LeftButton);
        // Tapping pops B, and with the root back on top the left slot is empty again.
        QCOMPARE(f.stackNames(), QStringList{"A"});
        QVERIFY(!bar->leftView());

        // A screen's own left item, set before or after the push, replaces the back item.
        auto *c = f.screen(QStringLiteral("C"));
        auto *own = new QPushButton(QStringLiteral("own"));
        own->resize(44, 44);
        c->navigationItem()->setLeftBarButtonItem(new BarButtonItem(own));
        f.nav->pushViewController(c, false);
        QCOMPARE(bar->leftView(), own);
        // The default back item still exists but is hidden while a screen's own left item occupies
        // the slot.
        QVERIFY(!back->isVisibleTo(bar));

        auto *d = f.screen(QStringLiteral("D"));
        f.nav->pushViewController(d, false);
        QCOMPARE(bar->leftView(), back);
        auto *later = new QPushButton(QStringLiteral("later"));
        d->navigationItem()->setLeftBarButtonItem(new BarButtonItem(later));
        QCOMPARE(bar->leftView(), later);
        // Clearing the screen's item restores the default back item; hidesBackButton then leaves
        // the left slot empty.
        d->navigationItem()->setLeftBarButtonItem(nullptr);
        QCOMPARE(bar->leftView(), back);
        d->navigationItem()->setHidesBackButton(true);
        QVERIFY(!bar->leftView());
    }

    void barShowsTitleTitleViewAndRightItem()
    {
        TestEnvironment env;
        NavFixture f({"A"});
        NavigationBar *bar = f.nav->navigationBar();
        auto *a = f.screen(QStringLiteral("A"));
        a->setTitle(QStringLiteral("首页"));
        // The plain title is drawn in a QLabel located by its object name "navigationTitle".
        auto *label = bar->findChild<QLabel *>(QStringLiteral("navigationTitle"));
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("首页"));
        QVERIFY(label->isVisibleTo(bar));

        auto *titleView = new QLabel(QStringLiteral("custom"));
        titleView->resize(80, 44);
        a->navigationItem()->setTitleView(titleView);
        QCOMPARE(bar->titleView(), titleView);
        QVERIFY(!label->isVisibleTo(bar));
        // Centred horizontally: x = (375 - 80) / 2 = 147; y 20 plus height 44 puts its bottom at
        // 64, the bar height seen in the opaque layout test.
        QCOMPARE(titleView->geometry(), QRect((375 - 80) / 2, 20, 80, 44));

        int taps = 0;
        a->navigationItem()->setRightBarButtonItem(new BarButtonItem(QStringLiteral("编辑"), [&] { ++taps; }));
        QWidget *right = bar->rightView();
        QVERIFY(right);
        QTest::mouseClick(right, Qt::LeftButton);
        QCOMPARE(taps, 1);
        // QRect::right() is x + width - 1, so a right edge of 366 leaves an 8-pixel margin inside
        // the 375-wide bar.
        QCOMPARE(right->geometry().right(), 375 - 8 - 1);
    }

    void barHiddenAndOpaqueLayout()
    {
        TestEnvironment env;
        NavFixture f({"A"});
        QWidget *view = f.screen(QStringLiteral("A"))->view();
        QCOMPARE(view->geometry(), QRect(0, 0, 375, 667)); // a translucent bar lies over the screen

        f.nav->navigationBar()->setTranslucent(false);
        f.nav->setNavigationBarHidden(false);
        // A visible opaque bar pushes the view below it: y 64 and height 667 - 64 = 603.
        QCOMPARE(view->geometry(), QRect(0, 64, 375, 603));

        // Even with animation, the view already has the full 375 by 667 frame when the call
        // returns.
        f.nav->setNavigationBarHidden(true, true);
        QVERIFY(f.nav->isNavigationBarHidden());
        QVERIFY(!f.nav->navigationBar()->isVisibleTo(f.nav->view()));
        QCOMPARE(view->geometry(), QRect(0, 0, 375, 667));
    }

    void pushRejectsDuplicatesAndNull()
    {
        TestEnvironment env;
        NavFixture f({"A", "B"});
        // QTest::ignoreMessage also fails the test if the matching warning never arrives, so each
        // rejected push must warn.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot push"));
        f.nav->pushViewController(f.screen(QStringLiteral("B")), false);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot push"));
        f.nav->pushViewController(nullptr, false);
        QCOMPARE(f.stackNames(), (QStringList{"A", "B"}));
        // Rejected pushes leave the stack as it was and send no appearance events.
        QVERIFY(f.log.isEmpty());
    }
};

REGISTER_TEST(NavigationControllerTest);
#include "NavigationControllerTest.moc"
