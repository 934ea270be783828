/*
 * Wraps a QTimer parented to an owner and runs its action on each timeout; tests may call fire()
 * directly. A one-shot timer is invalidated before the action runs.
 */
#include "Timer.h"

Timer::Timer(int intervalMs, QObject *owner, std::function<void()> action, bool repeats)
    : QObject(owner), m_action(std::move(action)), m_repeats(repeats)
{
    m_timer.setInterval(intervalMs);
    m_timer.setSingleShot(!repeats);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Timer::fire);
    m_timer.start();
}

Timer *Timer::scheduledTimer(int intervalMs, QObject *owner, std::function<void()> action, bool repeats)
{
    return new Timer(intervalMs, owner, std::move(action), repeats);
}

void Timer::invalidate()
{
    m_valid = false;
    m_timer.stop();
}

void Timer::fire()
{
    if (!m_valid)
        return;
    // The action therefore sees isValid() false, and a later fire() does nothing.
    if (!m_repeats)
        invalidate();
    if (m_action)
        m_action();
}
