/*
 * Turns QDateTime values into display texts in the device time zone through one shared formatter,
 * and builds dates from the server's seconds. An invalid date, passed in or produced from an
 * out-of-range number, becomes the empty text in both formatters.
 */
#include "KXDate.h"

#include "CMCalendar.h"

#include "platform/Clock.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <cmath>

namespace KXDate {

namespace {
QString format(const QDateTime &date, const QString &pattern)
{
    return QLocale().toString(date.toTimeZone(Clock::timeZone()), pattern);
}
} // namespace

QString formateDateWithType(const QDateTime &date, int type)
{
    static const std::array<const char *, 11> patterns = {
        "yyyy.M.d",         "yyyy.MM.dd",       "yyyy年M月d日", "yyyy年MM月dd日",
        "HH:mm:ss",         "yyyy-MM-dd HH:mm", "yyyy-M-d",     "yyyy-M-d HH:mm",
        "yyyy-MM-dd",       "yyyy.M.d HH:mm",   "yy.M.d HH:mm"};
    // The type is checked before indexing, so a number outside 0..10 never reads past the table.
    if (type < 0 || type >= int(patterns.size()) || !date.isValid())
        return QString(QLatin1String(""));
    return format(date, QString::fromUtf8(patterns[size_t(type)]));
}

QString getHourMinuteDateFormatterFromTimeInterval(const QDateTime &date)
{
    if (!date.isValid())
        return QString(QLatin1String(""));
    const qint64 m = CMCalendar::zeroTimeOfCurrentDate(Clock::now()).toSecsSinceEpoch();
    const qint64 t = date.toMSecsSinceEpoch() / 1000; // truncated toward zero, as the day start is
    const QDateTime at = QDateTime::fromSecsSinceEpoch(t, Clock::timeZone());
    // With today starting at m, a time 10 hours earlier gives m - t = 36000, within a day, so it
    // reads as yesterday; exactly 86400 seconds before still counts as yesterday.
    if (t >= m)
        return format(at, QStringLiteral("HH:mm"));
    if (m - t <= 86400)
        return QStringLiteral("昨天 %1").arg(format(at, QStringLiteral("HH:mm")));
    return format(at, QStringLiteral("yyyy-MM-dd HH:mm"));
}

QDateTime dateWithTimeIntervalSince1970(double seconds)
{
    // Years 1 to 9999 (UTC); beyond them the milliseconds would overflow or make no date.
    constexpr double kFirstSecond = -62135596800.0; // 0001-01-01T00:00:00Z
    constexpr double kEndSecond = 253402300800.0;   // 10000-01-01T00:00:00Z
    if (!std::isfinite(seconds) || seconds < kFirstSecond || seconds >= kEndSecond)
        return QDateTime();
    // Rounding can carry a value just under kEndSecond up to 253402300800000 ms, so the result is
    // held one millisecond before the end.
    const qint64 milliseconds = std::min(qint64(std::llround(seconds * 1000.0)), qint64(kEndSecond) * 1000 - 1);
    return QDateTime::fromMSecsSinceEpoch(milliseconds, Clock::timeZone());
}

} // namespace KXDate
