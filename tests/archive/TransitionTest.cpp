/*
 * Checks the private page transition: the context that describes moving from one page controller
 * to another inside a shared page area, and the animator that plays it. Each test builds a fresh
 * environment, a 375 x 551 area and two controllers. Only the outgoing view starts inside the
 * area, so the test can see the animator add the incoming one. The context's frames are checked
 * for both directions, then a whole animation is stepped on a test-driven clock to watch its
 * progress and its single completion.
 */
#include "AnimationClock.h"
#include "ArchiveFixture.h"
#include "TestRegistry.h"

#include "archive/PrivateAnimatedTransition.h"
#include "archive/PrivateTransitionContext.h"
#include "platform/ViewController.h"

using namespace ArchiveFixture;

// Two pages in a page area, as the archive tab holds them.
class TransitionTest : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<QWidget> m_area;
    std::unique_ptr<ViewController> m_from;
    std::unique_ptr<ViewController> m_to;

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_area = std::make_unique<QWidget>();
        // Every expected offset below comes from this width: a full page is 375, and the
        // animator's shift is 375 + 5 = 380.
        m_area->resize(375, 551);
        m_from = std::make_unique<ViewController>();
        m_to = std::make_unique<ViewController>();
        m_from->view()->setParent(m_area.get());
        m_from->view()->setGeometry(m_area->rect());
        // The incoming view gets the area's geometry but no parent; the animation test expects
        // animateTransition to put it into the area.
        m_to->view()->setGeometry(m_area->rect());
    }
    void cleanup()
    {
        // Torn down in reverse order of creation, so the controllers go before the area their
        // views sit in and the environment goes last.
        m_to.reset();
        m_from.reset();
        m_area.reset();
        m_env.reset();
    }

    void contextRects_data()
    {
        QTest::addColumn<bool>("goingRight");
        QTest::addColumn<int>("disappearingToX");
        QTest::addColumn<int>("appearingFromX");
        QTest::addColumn<int>("shift");
        // Going right, the old page leaves to -375 and the new one comes from +375; the animator's
        // shift is one width plus 5 the other way, -380. Going left, every sign flips.
        QTest::newRow("going right") << true << -375 << 375 << -380;
        QTest::newRow("going left") << false << 375 << -375 << 380;
    }
    void contextRects()
    {
        QFETCH(bool, goingRight);
        QFETCH(int, disappearingToX);
        QFETCH(int, appearingFromX);
        QFETCH(int, shift);
        PrivateTransitionContext context(m_from.get(), m_to.get(), goingRight);
        const QRect bounds(0, 0, 375, 551);
        QCOMPARE(context.containerView(), m_area.get());
        QCOMPARE(context.presentationStyle(), qint64(4));
        QVERIFY(!context.isInteractive());
        QVERIFY(!context.transitionWasCancelled());
        QCOMPARE(context.viewControllerForKey(TransitionContextFromViewControllerKey), m_from.get());
        QCOMPARE(context.viewControllerForKey(TransitionContextToViewControllerKey), m_to.get());
        // Asking the controller lookup with a view key gives nothing, and the view keys give no
        // view here either.
        QCOMPARE(context.viewControllerForKey(TransitionContextFromViewKey), nullptr);
        QCOMPARE(context.viewForKey(TransitionContextToViewKey), nullptr);
        QCOMPARE(context.initialFrameForViewController(m_from.get()), bounds);
        QCOMPARE(context.finalFrameForViewController(m_from.get()), bounds.translated(disappearingToX, 0));
        QCOMPARE(context.initialFrameForViewController(m_to.get()), bounds.translated(appearingFromX, 0));
        QCOMPARE(context.finalFrameForViewController(m_to.get()), bounds);
        // Any other controller is treated as the incoming one.
        ViewController other;
        QCOMPARE(context.initialFrameForViewController(&other), bounds.translated(appearingFromX, 0));
        QCOMPARE(PrivateAnimatedTransition::shiftFor(context), shift);
    }

    void animationEndsOnceWithTheOldPageFaded()
    {
        // Made shared because animateTransition takes the context as a shared pointer.
        auto context = std::make_shared<PrivateTransitionContext>(m_from.get(), m_to.get(), true);
        QList<bool> completions;
        context->setCompletionBlock([&](bool didComplete) {
            completions << didComplete;
            // The outgoing page is back on its frame, faded.
            QCOMPARE(m_from->view()->pos(), QPoint(0, 0));
            QCOMPARE(Animation::opacity(m_from->view()), 0.0);
        });
        PrivateAnimatedTransition animator;
        QCOMPARE(animator.transitionDuration(context.get()), 0.8);

        // The steps below rely on real timed frames; instant mode is turned back on at the end.
        Animation::setInstant(false);
        // Frames come from a clock the test moves, so a busy machine cannot jump to the end
        // before the test has seen the transition under way.
        AnimationClock clock;
        animator.animateTransition(context);
        // The new page is on top, opaque, starting w + 5 to the right.
        QCOMPARE(m_to->view()->parentWidget(), m_area.get());
        QCOMPARE(m_to->view()->pos(), QPoint(380, 0));
        QCOMPARE(Animation::opacity(m_to->view()), 1.0);
        QCOMPARE(m_area->children().last(), m_to->view());
        // Under way the old page is on its way out to the left.
        QVERIFY(clock.advanceUntil([&] { return m_from->view()->x() < 0; }));
        QVERIFY(completions.isEmpty());
        QVERIFY(clock.advanceUntil([&] { return !completions.isEmpty(); }));
        // 50 ms more after the first completion gives a second completion the chance to show up,
        // so the list proves the block ran exactly once.
        clock.advanceMs(50);
        QCOMPARE(completions, QList<bool>{true});
        QCOMPARE(m_to->view()->pos(), QPoint(0, 0));
        Animation::setInstant(true);
    }
};

REGISTER_TEST(TransitionTest);
#include "TransitionTest.moc"
