/*
 * Checks appearance callbacks and ownership links when view controllers are added as children,
 * swapped by a transition, or presented and dismissed. Every screen is a RecordingController
 * writing "name.event" entries into a shared log, so each test compares the order of load,
 * willAppear, didAppear, willDisappear and didDisappear against an expected list. ParentFixture
 * provides a shown root screen with a container widget. The presentation tests build their own
 * window, navigation and tab bar stacks, and use QPointer together with flushing deferred deletes
 * to see which screens were destroyed.
 */
#include "RecordingController.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/Animation.h"
#include "platform/NavigationController.h"
#include "platform/TabBarController.h"
#include "platform/Window.h"

#include <QHash>
#include <QTest>
#include <memory>

// A shown window whose root screen P holds a container view for its children.
struct ParentFixture
{
    // Declared before parent, so the &log handed to the RecordingController points at an
    // already-built list.
    QStringList log;
    std::unique_ptr<Window> window = std::make_unique<Window>();
    // Default member initializers run in declaration order: log, then window, then parent.
    RecordingController *parent = new RecordingController(QStringLiteral("P"), &log);
    QWidget *container = nullptr;

    ParentFixture()
    {
        window->setRootViewController(parent);
        container = new QWidget(parent->view());
        // Children are sized to this rect, and transitions are expected to place the incoming view
        // here too.
        container->setGeometry(0, 104, 375, 563);
        window->makeKeyAndVisible();
        // Cleared after the window shows, so tests see only the events their own steps cause.
        log.clear();
    }

    // Follows the containment order: addChildViewController, then the view moves into the
    // container, then didMoveToParentViewController. Because the parent is already shown, the
    // child is expected to log load, willAppear and didAppear.
    RecordingController *attach(const QString &name)
    {
        auto *child = new RecordingController(name, &log);
        parent->addChildViewController(child);
        child->view()->setParent(container);
        child->view()->setGeometry(container->rect());
        child->didMoveToParentViewController(parent);
        return child;
    }
};

class ContainmentTest final : public QObject
{
    Q_OBJECT
private slots:
    void childViewEnteringAndLeavingTheTree()
    {
        TestEnvironment env;
        ParentFixture f;
        RecordingController *a = f.attach(QStringLiteral("A"));
        QCOMPARE(f.log, (QStringList{"A.load", "A.willAppear", "A.didAppear"}));
        QCOMPARE(a->parentViewController(), f.parent);
        QCOMPARE(f.parent->childViewControllers(), QList<ViewController *>{a});
        f.log.clear();

        // The parent's own appearance reaches children in its view tree.
        f.window->hide();
        // Each will-phase reaches P and then A before any did-phase starts.
        QCOMPARE(f.log, (QStringList{"P.willDisappear", "A.willDisappear", "P.didDisappear", "A.didDisappear"}));
        f.window->show();
        f.log.clear();

        // Removal mirrors attach: announce the move to nullptr, take the view out, then remove;
        // the disappear pair is expected once the view has left the shown tree.
        a->willMoveToParentViewController(nullptr);
        a->view()->setParent(nullptr);
        a->removeFromParentViewController();
        QCOMPARE(f.log, (QStringList{"A.willDisappear", "A.didDisappear"}));
        QVERIFY(!a->parentViewController());
        QVERIFY(f.parent->childViewControllers().isEmpty());
        QCOMPARE(a->parent(), f.parent); // removed children stay owned by their parent
    }

    void transitionBetweenChildren_data()
    {
        QTest::addColumn<double>("duration");
        QTest::newRow("instant") << 0.0;
        QTest::newRow("animated") << 0.8;
    }

    void transitionBetweenChildren()
    {
        QFETCH(double, duration);
        TestEnvironment env;
        ParentFixture f;
        RecordingController *a = f.attach(QStringLiteral("A"));
        auto *b = new RecordingController(QStringLiteral("B"), &f.log);
        // B is added as a child, but its view is not placed; the transition is expected to load it
        // and put it in the container.
        f.parent->addChildViewController(b);
        f.log.clear();

        int completions = 0;
        bool finishedFlag = false;
        // Runs once with no duration and once with 0.8 seconds; both rows expect the completion
        // and the log to be finished when the call returns.
        f.parent->transitionFromViewController(
            a, b, duration,
            [&](Animation *animation) {
                // Fades A out and B in; the spring values are only passed along and are not
                // checked here.
                animation->setOpacity(a->view(), 0.0)->setOpacity(b->view(), 1.0)->setSpring(0.75, 0.5);
            },
            [&](bool finished) {
                ++completions;
                finishedFlag = finished;
            });
        QCOMPARE(f.log, (QStringList{"B.load", "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear"}));
        QCOMPARE(completions, 1);
        QVERIFY(finishedFlag);
        QCOMPARE(b->view()->parentWidget(), f.container);
        QCOMPARE(b->view()->geometry(), f.container->rect());
        // A's view is detached, yet A is still a child, as the count below shows.
        QVERIFY(!a->view()->parentWidget());
        QCOMPARE(Animation::opacity(a->view()), 0.0);
        QCOMPARE(Animation::opacity(b->view()), 1.0);
        // Both stay children until the caller removes the leaving one.
        QCOMPARE(f.parent->childViewControllers().size(), 2);
    }

    void transitionNeedsTwoChildren()
    {
        TestEnvironment env;
        ParentFixture f;
        RecordingController *a = f.attach(QStringLiteral("A"));
        // A controller that is never added to f.parent, so the transition must refuse.
        RecordingController stranger(QStringLiteral("S"), &f.log);
        f.log.clear();
        int completions = 0;
        // The warning text must match, or QTest fails the test on an unexpected message.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not both children"));
        // A refused transition still calls completion once, with false, and logs no appearance
        // events.
        f.parent->transitionFromViewController(a, &stranger, 0.3, {}, [&](bool finished) {
            ++completions;
            QVERIFY(!finished);
        });
        QCOMPARE(completions, 1);
        QVERIFY(f.log.isEmpty());
    }

    void presentAndDismiss()
    {
        TestEnvironment env;
        QStringList log;
        Window window;
        auto *a = new RecordingController(QStringLiteral("A"), &log);
        // A sits inside a NavigationController, so the presentation is expected to be made by nav
        // rather than by A.
        auto *nav = new NavigationController(a);
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
        log.clear();

        QPointer<RecordingController> m = new RecordingController(QStringLiteral("M"), &log);
        int presented = 0;
        a->presentViewController(m, true, [&] { ++presented; });
        QCOMPARE(log, (QStringList{"M.load", "A.willDisappear", "M.willAppear", "A.didDisappear", "M.didAppear"}));
        QCOMPARE(presented, 1);
        // The presentation is made by the outermost controller.
        QCOMPARE(nav->presentedViewController(), m.data());
        QCOMPARE(m->presentingViewController(), nav);
        // M's view goes straight into the window and covers it.
        QCOMPARE(m->view()->parentWidget(), &window);
        QCOMPARE(m->view()->geometry(), window.rect());
        QCOMPARE(nav->visibleViewController(), m.data());
        log.clear();

        int dismissed = 0;
        m->dismissViewControllerAnimated(true, [&] { ++dismissed; });
        QCOMPARE(log, (QStringList{"M.willDisappear", "A.willAppear", "M.didDisappear", "A.didAppear"}));
        QCOMPARE(dismissed, 1);
        QVERIFY(!nav->presentedViewController());
        // M is destroyed through a deferred delete, so DeferredDelete events must be flushed
        // before the QPointer reads null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!m);
    }

    void dismissFromThePresenterTakesTheWholeChain()
    {
        TestEnvironment env;
        QStringList log;
        Window window;
        auto *root = new RecordingController(QStringLiteral("R"), &log);
        window.setRootViewController(root);
        window.makeKeyAndVisible();
        QPointer<RecordingController> m1 = new RecordingController(QStringLiteral("M1"), &log);
        QPointer<RecordingController> m2 = new RecordingController(QStringLiteral("M2"), &log);
        root->presentViewController(m1, false);
        root->presentViewController(m2, false); // stacks on what is already presented
        QCOMPARE(m1->presentedViewController(), m2.data());
        log.clear();
        // Dismissing from R removes both M1 and M2, yet R must get a single willAppear and end the
        // log with didAppear.
        root->dismissViewControllerAnimated(false);
        QVERIFY(log.contains(QStringLiteral("M2.didDisappear")));
        QCOMPARE(log.last(), QStringLiteral("R.didAppear"));
        QCOMPARE(log.count(QStringLiteral("R.willAppear")), 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!m1);
        QVERIFY(!m2);
        QVERIFY(root->isAppeared());
    }
    // Who goes when a screen asks to dismiss. The window's root is a tab bar holding a
    // navigation stack [A, B]; "M" is presented from B; "N" is a presented navigation
    // stack [C, D] and "P" is presented from D.
    void dismissFollowsThePresentationRules_data()
    {
        // Each row says whether N is presented, whether M or P is presented from the top screen,
        // which screen calls dismiss, and which names must be destroyed or must survive.
        QTest::addColumn<bool>("presentNavigation"); // N over the tab bar
        QTest::addColumn<bool>("presentFromTop");     // M from B, or P from D
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QStringList>("gone");
        QTest::addColumn<QStringList>("kept");

        // A caller that has presented something, directly or from higher in its stack, removes
        // that presentation; a caller that was itself presented, or sits in a presented stack with
        // nothing above it, removes that whole presented stack.
        QTest::newRow("pushed screen dismisses what it presented")
            << false << true << "B" << QStringList{"M"} << QStringList{"A", "B"};
        QTest::newRow("a screen under it in the stack, too")
            << false << true << "A" << QStringList{"M"} << QStringList{"A", "B"};
        QTest::newRow("presented screen dismisses itself")
            << false << true << "M" << QStringList{"M"} << QStringList{"A", "B"};
        QTest::newRow("screen in a presented stack takes the stack away")
            << true << false << "D" << QStringList{"C", "D"} << QStringList{"A", "B"};
        QTest::newRow("root of a presented stack takes the stack away")
            << true << false << "C" << QStringList{"C", "D"} << QStringList{"A", "B"};
        QTest::newRow("screen in a presented stack dismisses what it presented")
            << true << true << "D" << QStringList{"P"} << QStringList{"A", "B", "C", "D"};
        QTest::newRow("nothing presented: nothing goes")
            << false << false << "B" << QStringList{} << QStringList{"A", "B"};
    }

    void dismissFollowsThePresentationRules()
    {
        QFETCH(bool, presentNavigation);
        QFETCH(bool, presentFromTop);
        QFETCH(QString, caller);
        QFETCH(QStringList, gone);
        QFETCH(QStringList, kept);

        TestEnvironment env;
        QStringList log;
        Window window;
        // QPointers keyed by name read null once a screen is destroyed; "N" is the presented
        // navigation controller itself.
        QHash<QString, QPointer<ViewController>> screens;
        auto make = [&](const QString &name) {
            auto *c = new RecordingController(name, &log);
            screens.insert(name, c);
            return c;
        };
        auto *nav = new NavigationController(make(QStringLiteral("A")));
        auto *tabs = new TabBarController;
        tabs->setViewControllers({nav});
        window.setRootViewController(tabs);
        window.makeKeyAndVisible();
        nav->pushViewController(make(QStringLiteral("B")), false);

        ViewController *top = screens.value(QStringLiteral("B"));
        if (presentNavigation) {
            auto *presentedNav = new NavigationController(make(QStringLiteral("C")));
            screens.insert(QStringLiteral("N"), presentedNav);
            top->presentViewController(presentedNav, false);
            presentedNav->pushViewController(make(QStringLiteral("D")), false);
            // Later presentations come from D, the top of the presented stack.
            top = screens.value(QStringLiteral("D"));
        }
        if (presentFromTop)
            top->presentViewController(make(presentNavigation ? QStringLiteral("P") : QStringLiteral("M")), false);
        // Catches a caller name that this row never created.
        QVERIFY(screens.value(caller));

        int completions = 0;
        screens.value(caller)->dismissViewControllerAnimated(false, [&] { ++completions; });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // No completion is expected when there is nothing to dismiss.
        QCOMPARE(completions, gone.isEmpty() ? 0 : 1);
        for (const QString &name : gone)
            QVERIFY2(!screens.value(name), qPrintable(name + " is still there"));
        for (const QString &name : kept)
            QVERIFY2(screens.value(name), qPrintable(name + " was dismissed"));
        // What stays on top is the last kept screen, shown again.
        ViewController *visible = screens.value(kept.last());
        // The last kept name is the screen expected back on top, for example B after M goes, or D
        // after P goes.
        QVERIFY(visible->isAppeared());
        QVERIFY(visible->view()->isVisibleTo(&window));
    }

};

// The generated moc file is included after this because the Q_OBJECT test class is declared in
// this .cpp file.
REGISTER_TEST(ContainmentTest);
#include "ContainmentTest.moc"
