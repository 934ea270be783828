#include "OrderTime.h"

#include "extensions/KXDate.h"
#include "platform/Clock.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {
// The times a date can show: years 1 to 9999 (UTC), as the date helpers hold them.
constexpr double kFirstDateSecond = -62135596800.0; // 0001-01-01T00:00:00Z
constexpr double kEndDateSecond = 253402300800.0;   // 10000-01-01T00:00:00Z

bool isDateTime(double seconds)
{
    return std::isfinite(seconds) && seconds >= kFirstDateSecond && seconds < kEndDateSecond;
}
} // namespace

double OrderTime::secondsFromMillisecondText(const QString &milliseconds)
{
    const QByteArray text = milliseconds.trimmed().toLatin1();
    double value = 0;
    const char *begin = text.constData();
    if (text.startsWith('+'))
        ++begin;
    // Leading number only, in the C locale's form, as the service's clients read it.
    const auto [end, error] = std::from_chars(begin, text.constData() + text.size(), value);
    if (error != std::errc())
        return 0;
    // A time no date can hold is no time at all: a countdown to it would show a made-up figure.
    const double seconds = value / 1000.0;
    return isDateTime(seconds) ? seconds : 0;
}

QString OrderTime::dateText(const QString &milliseconds)
{
    return KXDate::formateDateWithType(KXDate::dateWithTimeIntervalSince1970(secondsFromMillisecondText(milliseconds)), 10);
}

qint64 OrderTime::secondsLeft(double deadlineSeconds)
{
    if (!isDateTime(deadlineSeconds))
        return 0;
    const double remaining = deadlineSeconds - Clock::timeIntervalSince1970();
    // Both ends lie within ten thousand years, far inside 64-bit seconds.
    return remaining > 0 ? qint64(remaining) : 0;
}

QString OrderTime::countdownText(double deadlineSeconds)
{
    const qint64 s = secondsLeft(deadlineSeconds);
    const QLatin1Char zero('0');
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, zero)
        .arg((s % 3600) / 60, 2, 10, zero)
        .arg(s % 60, 2, 10, zero);
}

QString OrderTime::hoursAndMinutesLeftText(const QString &milliseconds)
{
    const double deadline = secondsFromMillisecondText(milliseconds);
    // Sub-second remainders count as time left: 1 ms ahead already shows the two-digit form.
    if (!(deadline - Clock::timeIntervalSince1970() > 0))
        return QStringLiteral("0小时0分");
    const qint64 s = secondsLeft(deadline);
    const QLatin1Char zero('0');
    return QStringLiteral("%1小时%2分").arg(s / 3600, 2, 10, zero).arg((s % 3600) / 60, 2, 10, zero);
}
