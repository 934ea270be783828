#include "OrderTime.h"

#include "extensions/KXDate.h"
#include "platform/Clock.h"

#include <charconv>
#include <cmath>
#include <limits>

double OrderTime::secondsFromMillisecondText(const QString &milliseconds)
{
    const QByteArray text = milliseconds.trimmed().toLatin1();
    double value = 0;
    const char *begin = text.constData();
    if (text.startsWith('+'))
        ++begin;
    // Leading number only, in the C locale's form, as the service's clients read it.
    const auto [end, error] = std::from_chars(begin, text.constData() + text.size(), value);
    // Beyond every number ("1e400", "inf") is no time at all, as the reply mapper reads it.
    if (error != std::errc() || !std::isfinite(value))
        value = 0;
    return value / 1000.0;
}

QString OrderTime::dateText(const QString &milliseconds)
{
    return KXDate::formateDateWithType(KXDate::dateWithTimeIntervalSince1970(secondsFromMillisecondText(milliseconds)), 10);
}

QString OrderTime::countdownText(double deadlineSeconds)
{
    const double remaining = deadlineSeconds - Clock::timeIntervalSince1970();
    qint64 s = 0;
    if (remaining > 0) {
        // A deadline beyond 64-bit seconds saturates instead of overflowing the conversion.
        constexpr double limit = 9223372036854775807.0;
        s = remaining >= limit ? std::numeric_limits<qint64>::max() : qint64(remaining);
    }
    const QLatin1Char zero('0');
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, zero)
        .arg((s % 3600) / 60, 2, 10, zero)
        .arg(s % 60, 2, 10, zero);
}
