/*
 * Serves the time from one process-wide state that either holds a fixed millisecond value or is
 * empty, in which case the system clock is read on each call. The zone override works the same
 * way. now() and timeIntervalSince1970 both go through currentMSecsSinceEpoch, so a fixed time
 * reaches every reader.
 */
#include "Clock.h"

#include <optional>

namespace {
struct State
{
    std::optional<qint64> fixedMSecs;
    std::optional<QTimeZone> zone;
};
State &state()
{
    static State s;
    return s;
}
} // namespace

QDateTime Clock::now()
{
    return QDateTime::fromMSecsSinceEpoch(currentMSecsSinceEpoch(), timeZone());
}

qint64 Clock::currentMSecsSinceEpoch()
{
    if (state().fixedMSecs)
        return *state().fixedMSecs;
    return QDateTime::currentMSecsSinceEpoch();
}

double Clock::timeIntervalSince1970()
{
    return double(currentMSecsSinceEpoch()) / 1000.0;
}

void Clock::setNow(const QDateTime &fixed)
{
    state().fixedMSecs = fixed.toMSecsSinceEpoch();
}

void Clock::advance(qint64 msecs)
{
    // On a real clock this fixes the time at real now plus msecs, and from then on it moves only
    // through further advance calls.
    state().fixedMSecs = currentMSecsSinceEpoch() + msecs;
}

void Clock::useRealTime()
{
    state().fixedMSecs.reset();
}

bool Clock::isFixed()
{
    return state().fixedMSecs.has_value();
}

QTimeZone Clock::timeZone()
{
    if (state().zone)
        return *state().zone;
    return QTimeZone::systemTimeZone();
}

void Clock::setTimeZone(const QTimeZone &zone)
{
    // An invalid zone clears the override, so timeZone() goes back to the system zone.
    if (zone.isValid())
        state().zone = zone;
    else
        state().zone.reset();
}
