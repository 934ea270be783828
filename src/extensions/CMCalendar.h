#pragma once

#include <QDateTime>

// Calendar arithmetic of the monthly check-in calendar: Gregorian, in the device time
// zone (Clock::timeZone()), weeks starting on the locale's first weekday.
namespace CMCalendar {

int numberOfDaysInCurrentMonth(const QDateTime &date);
// 00:00 of the first day of the date's month; invalid when it cannot be told.
QDateTime firstDayOfCurrentMonth(const QDateTime &date);
// The last day of the date's month, at the same time of day.
QDateTime lastDayOfCurrentMonth(const QDateTime &date);
// The day of the month, from 1.
int ordinalityDayInCurrentMonth(const QDateTime &date);
// Position of the day in its week, from 1 for the first weekday (see firstWeekday()).
int weekDayInCurrentDateMonth(const QDateTime &date);
// 00:00 of that day; a month or day out of range rolls over into the next ones.
QDateTime getTheDateWithYear(int year, int month, int day);
// n calendar months (days) later; earlier for a negative n.
QDateTime previousFollowingMonthToCurrentDate(const QDateTime &date, int n);
QDateTime previousFollowingDateToCurrentDate(const QDateTime &date, int n);
// 00:00:00 of the date's day.
QDateTime zeroTimeOfCurrentDate(const QDateTime &date);

// The first day of the week of the current locale.
Qt::DayOfWeek firstWeekday();

} // namespace CMCalendar
