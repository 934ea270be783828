/*
 * Month and week arithmetic on QDateTime. Each function first moves the date into
 * Clock::timeZone(), so day, month and weekday are those of that zone.
 */
#include "CMCalendar.h"

#include "ExtensionsLogging.h"

#include "platform/Clock.h"

#include <QLocale>

namespace CMCalendar {

namespace {
QDateTime local(const QDateTime &date)
{
    return date.toTimeZone(Clock::timeZone());
}
} // namespace

int numberOfDaysInCurrentMonth(const QDateTime &date)
{
    return local(date).date().daysInMonth();
}

QDateTime firstDayOfCurrentMonth(const QDateTime &date)
{
    const QDate day = local(date).date();
    const QDateTime first = QDate(day.year(), day.month(), 1).startOfDay(Clock::timeZone());
    if (!first.isValid())
        qCWarning(lcExtensions) << "--获取当月第一天出错";
    return first;
}

QDateTime lastDayOfCurrentMonth(const QDateTime &date)
{
    const QDateTime here = local(date);
    // Adds the days left in the month and keeps the time: day 10 of a 30-day month gives +20.
    return here.addDays(here.date().daysInMonth() - here.date().day());
}

int ordinalityDayInCurrentMonth(const QDateTime &date)
{
    return local(date).date().day();
}

int weekDayInCurrentDateMonth(const QDateTime &date)
{
    const int dayOfWeek = local(date).date().dayOfWeek(); // 1 Monday .. 7 Sunday
    // Shifts Qt's Monday-based 1 to 7 so the locale's first weekday becomes 1. A Wednesday (3)
    // with Sunday first gives (3 - 7 + 7) % 7 + 1 = 4.
    return (dayOfWeek - int(firstWeekday()) + 7) % 7 + 1;
}

QDateTime getTheDateWithYear(int year, int month, int day)
{
    // Built from January 1 by adding months, then days, so month 13, day 1 gives January 1 of the
    // next year.
    const QDate date = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
    return date.startOfDay(Clock::timeZone());
}

QDateTime previousFollowingMonthToCurrentDate(const QDateTime &date, int n)
{
    return local(date).addMonths(n);
}

QDateTime previousFollowingDateToCurrentDate(const QDateTime &date, int n)
{
    return local(date).addDays(n);
}

QDateTime zeroTimeOfCurrentDate(const QDateTime &date)
{
    return local(date).date().startOfDay(Clock::timeZone());
}

Qt::DayOfWeek firstWeekday()
{
    return QLocale().firstDayOfWeek();
}

} // namespace CMCalendar
