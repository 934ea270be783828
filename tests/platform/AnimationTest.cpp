/*
 * Tests the chained animation builder: targets, a delay, a value callback and a completion are
 * added in a chain and run by start. In instant mode, which a new environment starts in, every end
 * state is applied and the completion runs before start returns. In timed mode, the completion
 * comes later from the event loop or from a test clock. In every mode, the completion must run
 * exactly once and report whether the end was reached. After that, the animation deletes itself.
 */
#include "AnimationClock.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/Animation.h"

#include <QGraphicsOpacityEffect>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>

class AnimationTest final : public QObject
{
    Q_OBJECT
private slots:
    void instantModeAppliesEndStatesAndCompletesOnce()
    {
        TestEnvironment env;
        QVERIFY(Animation::isInstant());
        QWidget parent;
        auto *moved = new QWidget(&parent);
        auto *resized = new QWidget(&parent);
        auto *faded = new QWidget(&parent);
        moved->setGeometry(0, 0, 10, 10);
        QList<QVariant> applied;
        QList<bool> completions;

        // Despite the 0.1 s delay and 0.28 s duration, the checks just after start expect every
        // end state already applied.
        Animation::animate(0.28, Animation::Curve::Linear)
            ->setDelay(0.1)
            ->moveTo(moved, QPoint(0, 667))
            ->setGeometry(resized, QRect(5, 6, 70, 80))
            ->setOpacity(faded, 0.0)
            ->animateValue(&parent, QColor(Qt::transparent), QColor(0, 0, 0, 128),
                           [&](const QVariant &v) { applied << v; })
            ->setCompletion([&](bool finished) { completions << finished; })
            ->start();

        QCOMPARE(completions, QList<bool>{true});
        QCOMPARE(moved->pos(), QPoint(0, 667));
        QCOMPARE(resized->geometry(), QRect(5, 6, 70, 80));
        QCOMPARE(Animation::opacity(faded), 0.0);
        // In instant mode, the value callback gets only the end value and no steps between.
        QCOMPARE(applied, QList<QVariant>{QColor(0, 0, 0, 128)});
        // Lets any queued events run, so a second completion from the event loop would show up in
        // the count.
        QCoreApplication::processEvents();
        QCOMPARE(completions.size(), 1);
    }

    // One row for each way an animation can end; finished is true only in the rows where the end
    // position is reached.
    void completionRunsExactlyOnce_data()
    {
        QTest::addColumn<bool>("instant");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("finished");
        QTest::newRow("instant, run") << true << "run" << true;
        QTest::newRow("instant, stopped before start") << true << "stopBeforeStart" << false;
        QTest::newRow("timed, run") << false << "run" << true;
        QTest::newRow("timed, stopped") << false << "stop" << false;
        QTest::newRow("timed, target deleted") << false << "deleteTarget" << false;
        QTest::newRow("timed, zero duration") << false << "zero" << true;
    }

    void completionRunsExactlyOnce()
    {
        QFETCH(bool, instant);
        QFETCH(QString, ending);
        QFETCH(bool, finished);
        // A target that goes away takes its part of the animation with it, without a word.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("animation without target")));
        TestEnvironment env;
        Animation::setInstant(instant);
        auto *target = new QWidget;
        QList<bool> completions;
        // Held through a guarded pointer so the self-deletion at the end can be seen; the zero row
        // uses a 0.0 s duration and must still report finished.
        QPointer<Animation> animation =
            Animation::animate(ending == QLatin1String("zero") ? 0.0 : 0.05, Animation::Curve::Spring)
                ->moveTo(target, QPoint(30, 40))
                ->setCompletion([&](bool done) { completions << done; });

        if (ending == QLatin1String("stopBeforeStart")) {
            // Stopping an animation that never started still gives one completion, with false.
            animation->stop();
        } else {
            animation->start();
            if (ending == QLatin1String("stop")) {
                // A timed animation has not completed just after start.
                QVERIFY(completions.isEmpty());
                animation->stop();
            } else if (ending == QLatin1String("deleteTarget")) {
                // Deleting the target mid-run ends the animation with a completion of false.
                delete target;
                target = nullptr;
            }
        }
        QTRY_COMPARE(completions.size(), 1);
        QCOMPARE(completions.first(), finished);
        // Only the finished rows check the position; in the deleted-target row finished is false,
        // so the null target is never used.
        if (finished)
            QCOMPARE(target->pos(), QPoint(30, 40));
        QTRY_VERIFY(!animation); // the animation deletes itself once done
        QCOMPARE(completions.size(), 1);
        // Deleting a null pointer does nothing, so this also holds for the deleted-target row.
        delete target;
    }

    void timedAnimationCompletesLater()
    {
        TestEnvironment env;
        Animation::setInstant(false);
        QWidget view;
        int completions = 0;
        // Nothing completes inside start here; the single completion arrives from the event loop
        // after about 0.05 s.
        Animation::animate(0.05)->setOpacity(&view, 0.25)->setCompletion([&](bool) { ++completions; })->start();
        QCOMPARE(completions, 0);
        QTRY_COMPARE(completions, 1);
        QCOMPARE(Animation::opacity(&view), 0.25);
    }

    void endValueTakesThePropertysType_data()
    {
        QTest::addColumn<QVariant>("end");
        // The opacity property holds a real; the end is given as an int, a real or a string that
        // all stand for 1.
        QTest::newRow("int end") << QVariant(1);
        QTest::newRow("real end") << QVariant(1.0);
        QTest::newRow("text end") << QVariant(QStringLiteral("1"));
    }
    // A real property animated to an end of another type passes through the values between.
    // The animation's frames come from a clock the test moves, so a busy machine that lets
    // its 100 ms pass between two frames cannot skip the values between.
    void endValueTakesThePropertysType()
    {
        QFETCH(QVariant, end);
        TestEnvironment env;
        Animation::setInstant(false);
        // The clock is set up before the animation starts; the result of advanceUntil is checked,
        // so the test fails if the completion never comes.
        AnimationClock clock;
        QGraphicsOpacityEffect effect;
        // Starting at 0 with an end of 1, any value seen strictly between the two must come from a
        // frame between start and end.
        effect.setOpacity(0.0);
        QList<qreal> seen;
        connect(&effect, &QGraphicsOpacityEffect::opacityChanged, this, [&seen](qreal value) { seen << value; });
        bool done = false;
        Animation::animate(0.1, Animation::Curve::Linear)
            ->setProperty(&effect, "opacity", end)
            ->setCompletion([&done](bool) { done = true; })
            ->start();
        QVERIFY(clock.advanceUntil([&done] { return done; }));
        QCOMPARE(effect.opacity(), 1.0);
        // On failure, the message reports how many values were seen.
        QVERIFY2(std::any_of(seen.cbegin(), seen.cend(), [](qreal v) { return v > 0.0 && v < 1.0; }),
                 qPrintable(QStringLiteral("values seen: %1").arg(seen.size())));
    }
};

REGISTER_TEST(AnimationTest);
#include "AnimationTest.moc"
