/*
 * Drives one-shot animations built by chaining. animate allocates an Animation, and until start
 * the setters record steps: a property to reach, or a value range fed to a callback. start turns
 * each step into a QVariantAnimation inside one parallel group, placed behind a pause when there
 * is a delay. When the root stops, finish reports whether it ran to its end and deletes the
 * Animation. stop, instant mode and a zero-length animation reach finish too, and m_done lets it
 * run once.
 */
#include "Animation.h"

#include <QGraphicsOpacityEffect>
#include <QParallelAnimationGroup>
#include <QPauseAnimation>
#include <QPointer>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>
#include <QWidget>

namespace {
// Shared by every Animation: when set, start jumps each step straight to its end.
bool s_instant = false;

int toMs(double seconds)
{
    // Converts seconds to whole milliseconds, rounded: 0.25 gives 250, and zero or negative gives
    // 0.
    return seconds > 0 ? int(seconds * 1000.0 + 0.5) : 0;
}

QGraphicsOpacityEffect *opacityEffect(QWidget *view, bool create)
{
    // An existing opacity effect is reused. Otherwise, only when create is set, a new one at full
    // opacity is installed in place of whatever effect the view had.
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect());
    if (!effect && create) {
        effect = new QGraphicsOpacityEffect(view);
        effect->setOpacity(1.0);
        view->setGraphicsEffect(effect);
    }
    return effect;
}
// The end in the type of the value it starts from (the property's own): an int end for a
// real property would otherwise pick the int interpolator and hold the start all the way.
void startFromCurrentValue(QVariantAnimation *animation, const QObject &target, const QByteArray &name)
{
    const QVariant start = target.property(name.constData());
    QVariant end = animation->endValue();
    if (start.isValid() && end.metaType() != start.metaType() && end.canConvert(start.metaType()))
        end.convert(start.metaType());
    animation->setStartValue(start);
    animation->setEndValue(end);
}
} // namespace

void Animation::setInstant(bool instant)
{
    s_instant = instant;
}

bool Animation::isInstant()
{
    return s_instant;
}

Animation *Animation::animate(double duration, Curve curve)
{
    // The Animation has no parent; only finish, reached through start or stop, deletes it.
    return new Animation(duration, curve);
}

Animation::Animation(double duration, Curve curve)
    : m_duration(duration)
    , m_curve(curve)
{
}

Animation::~Animation() = default;

Animation *Animation::setDelay(double seconds)
{
    m_delay = seconds;
    return this;
}

Animation *Animation::setSpring(double damping, double initialVelocity)
{
    m_curve = Curve::Spring;
    // Damping is kept within 0.01 to 1 for easing().
    m_damping = qBound(0.01, damping, 1.0);
    m_velocity = initialVelocity;
    return this;
}

Animation *Animation::setCompletion(Completion completion)
{
    m_completion = std::move(completion);
    return this;
}

Animation *Animation::moveTo(QWidget *view, const QPoint &position)
{
    return setProperty(view, "pos", position);
}

Animation *Animation::setGeometry(QWidget *view, const QRect &geometry)
{
    return setProperty(view, "geometry", geometry);
}

Animation *Animation::setOpacity(QWidget *view, double opacity)
{
    if (!view)
        return this;
    return setProperty(opacityEffect(view, true), "opacity", qBound(0.0, opacity, 1.0));
}

Animation *Animation::setProperty(QObject *target, const QByteArray &name, const QVariant &end)
{
    // Steps are recorded only before start and only with a target. hasTarget makes the step be
    // skipped if that target goes away.
    if (target && !m_started)
        m_steps.append(Step{target, name, QVariant(), end, {}, true});
    return this;
}

Animation *Animation::animateValue(QObject *context, const QVariant &from, const QVariant &to,
                                   std::function<void(const QVariant &)> apply)
{
    // Without a context the step is unguarded and its callback always runs.
    if (apply && !m_started)
        m_steps.append(Step{context, QByteArray(), from, to, std::move(apply), context != nullptr});
    return this;
}

double Animation::opacity(const QWidget *view)
{
    if (!view)
        return 1.0;
    const auto *effect = qobject_cast<const QGraphicsOpacityEffect *>(view->graphicsEffect());
    // A view with no opacity effect reads as fully opaque.
    return effect ? effect->opacity() : 1.0;
}

QEasingCurve Animation::easing() const
{
    switch (m_curve) {
    case Curve::Linear:
        return QEasingCurve(QEasingCurve::Linear);
    case Curve::EaseIn:
        return QEasingCurve(QEasingCurve::InQuad);
    case Curve::EaseOut:
        return QEasingCurve(QEasingCurve::OutQuad);
    case Curve::EaseInOut:
        return QEasingCurve(QEasingCurve::InOutQuad);
    case Curve::Spring: {
        if (m_damping >= 0.999)
            return QEasingCurve(QEasingCurve::OutCubic);
        // Less damping, more overshoot; a push of initial velocity adds a little.
        QEasingCurve curve(QEasingCurve::OutBack);
        // Worked example: damping 0.5 with initial velocity 1 gives an overshoot of 0.5 × 3 + 1 ×
        // 0.2 = 1.7; a negative velocity adds nothing.
        curve.setOvershoot(qreal((1.0 - m_damping) * 3.0 + qMax(0.0, m_velocity) * 0.2));
        return curve;
    }
    }
    return QEasingCurve(QEasingCurve::InOutQuad);
}

void Animation::applyEnd()
{
    for (const Step &step : std::as_const(m_steps)) {
        // Skips guarded steps whose target has been destroyed.
        if (step.hasTarget && !step.target)
            continue;
        if (step.apply)
            step.apply(step.to);
        else
            step.target->setProperty(step.property.constData(), step.to);
    }
}

void Animation::start()
{
    if (m_started)
        return;
    m_started = true;
    // In instant mode, or with neither duration nor delay, every end value is set and finish(true)
    // runs before start returns.
    if (s_instant || (m_duration <= 0 && m_delay <= 0)) {
        applyEnd();
        finish(true);
        return;
    }

    m_group = new QParallelAnimationGroup(this);
    const QEasingCurve curve = easing();
    for (const Step &step : std::as_const(m_steps)) {
        if (step.hasTarget && !step.target)
            continue;
        // Every step is a value animation whose values reach their target through a guard: a
        // target that goes away mid-way is left alone and the animation runs to its end (the
        // toolkit's property animation would warn of an animation without a target instead).
        auto *animation = new QVariantAnimation;
        const QPointer<QObject> context = step.target;
        const bool guarded = step.hasTarget;
        auto apply = step.apply;
        if (apply) {
            animation->setStartValue(step.from);
        } else {
            const QByteArray name = step.property;
            apply = [context, name](const QVariant &v) { context->setProperty(name.constData(), v); };
            // As a property animation does, it starts from the value the target has when it
            // starts running (after any delay), and interpolates in the property's own type.
            connect(animation, &QAbstractAnimation::stateChanged, this,
                    [animation, context, name](QAbstractAnimation::State state) {
                        if (state == QAbstractAnimation::Running && context)
                            startFromCurrentValue(animation, *context, name);
                    });
            // A target going away mid-way means the animation did not run to its end.
            connect(step.target, &QObject::destroyed, this, [this] { m_targetLost = true; });
        }
        connect(animation, &QVariantAnimation::valueChanged, this, [context, guarded, apply](const QVariant &v) {
            if (!guarded || context)
                apply(v);
        });
        animation->setEndValue(step.to);
        animation->setDuration(toMs(m_duration));
        animation->setEasingCurve(curve);
        m_group->addAnimation(animation);
    }

    QAbstractAnimation *root = m_group;
    if (m_delay > 0) {
        auto *sequence = new QSequentialAnimationGroup(this);
        // The group leaves this object's children and comes under the sequence, after a pause of
        // the delay.
        m_group->setParent(nullptr);
        sequence->addPause(toMs(m_delay));
        sequence->addAnimation(m_group);
        root = sequence;
    }
    connect(root, &QAbstractAnimation::stateChanged, this, [this, root](QAbstractAnimation::State state) {
        if (state == QAbstractAnimation::Stopped)
            finish(!m_targetLost && root->currentTime() >= root->totalDuration());
    });
    m_root = root;
    root->start();
}

void Animation::stop()
{
    // When stopped before starting, a later start is ignored and the completion gets false.
    if (!m_started) {
        m_started = true;
        finish(false);
        return;
    }
    if (m_root)
        m_root->stop();
    // A second finish is ignored, so this call only matters when the root's Stopped handler has
    // not already reported.
    finish(false);
}

void Animation::finish(bool finished)
{
    if (m_done)
        return;
    m_done = true;
    // The completion is moved out and cleared before the call. deleteLater then frees the
    // Animation and its groups once control returns to the event loop.
    const Completion completion = std::move(m_completion);
    m_completion = nullptr;
    if (completion)
        completion(finished);
    deleteLater();
}
