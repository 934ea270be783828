#pragma once

#include <QAbstractAnimation>
#include <QColor>
#include <QEasingCurve>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QVariant>
#include <functional>

class QParallelAnimationGroup;
class QWidget;

// A set of property changes animated together, with one completion callback.
// Build it, add the end states, start it; it deletes itself when done:
//
//     Animation::animate(0.28, Animation::Curve::Linear)
//         ->moveTo(view, QPoint(0, h))
//         ->setCompletion([](bool finished) { ... })
//         ->start();
//
// In instant mode (tests) start() applies every end state and runs the completion
// once, synchronously. The completion runs exactly once in every mode: with true when
// the animation ran to its end, false when it was stopped or a target went away.
class Animation final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Animation)
public:
    enum class Curve { Linear, EaseInOut, EaseIn, EaseOut, Spring };
    Q_ENUM(Curve)
    using Completion = std::function<void(bool finished)>;

    static void setInstant(bool instant);
    static bool isInstant();

    // Durations and delays are in seconds.
    static Animation *animate(double duration, Curve curve = Curve::EaseInOut);

    Animation *setDelay(double seconds);
    // Spring curve parameters: damping ratio in (0, 1], initial velocity (a spring
    // curve with damping 1 does not overshoot).
    Animation *setSpring(double damping, double initialVelocity);
    Animation *setCompletion(Completion completion);

    Animation *moveTo(QWidget *view, const QPoint &position);
    Animation *setGeometry(QWidget *view, const QRect &geometry);
    // Opacity through a QGraphicsOpacityEffect on the view (created when missing).
    Animation *setOpacity(QWidget *view, double opacity);
    // Any Qt property of a QObject (the value type must be interpolable).
    Animation *setProperty(QObject *target, const QByteArray &name, const QVariant &end);
    // A custom value: apply is called with values from `from` to `to` (int, double,
    // QColor, QPoint, QRect, ...) and last with `to`. `context` guards the calls.
    Animation *animateValue(QObject *context, const QVariant &from, const QVariant &to,
                            std::function<void(const QVariant &)> apply);

    void start();
    // Stops at the current state; the completion runs with false.
    void stop();

    static double opacity(const QWidget *view); // 1 without an opacity effect

private:
    Animation(double duration, Curve curve);
    ~Animation() override;

    struct Step
    {
        QPointer<QObject> target;
        QByteArray property; // empty for a custom value
        QVariant from;       // invalid = current value at start
        QVariant to;
        std::function<void(const QVariant &)> apply;
        bool hasTarget = true;
    };
    QEasingCurve easing() const;
    void applyEnd();
    void finish(bool finished);

    double m_duration;
    Curve m_curve;
    double m_delay = 0;
    double m_damping = 0.75;
    double m_velocity = 0;
    Completion m_completion;
    QList<Step> m_steps;
    QParallelAnimationGroup *m_group = nullptr;
    QPointer<QAbstractAnimation> m_root;
    bool m_targetLost = false;
    bool m_started = false;
    bool m_done = false;
};
