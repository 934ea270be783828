#pragma once

#include <QString>

// One entry of the check-in calendar: a weekday title or a day.
class CMDateModel final
{
public:
    QString theDay;        // the day number ("%lu"), or the weekday character of a title
    quint64 monthBF = 0;   // 0 previous month (and titles), 1 the shown month, 2 the next month
    qint64 weekNumnber = 0;
    bool isSign = false;   // the member checked in on this day of the shown month
    bool isCurrentDay = false;
    bool selected = false;
};
