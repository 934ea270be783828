#pragma once

#include <QDateTime>
#include <QString>

// Date texts of the lists, details and records, in the device time zone (Clock::timeZone()).
namespace KXDate {

// Types 0 to 10:
//  0 "yyyy.M.d"   1 "yyyy.MM.dd"   2 "yyyy年M月d日"   3 "yyyy年MM月dd日"   4 "HH:mm:ss"
//  5 "yyyy-MM-dd HH:mm"   6 "yyyy-M-d"   7 "yyyy-M-d HH:mm"   8 "yyyy-MM-dd"
//  9 "yyyy.M.d HH:mm"   10 "yy.M.d HH:mm".  Any other type gives the empty text.
QString formateDateWithType(const QDateTime &date, int type);

// "HH:mm" for today or later, "昨天 HH:mm" for the day before, else "yyyy-MM-dd HH:mm".
QString getHourMinuteDateFormatterFromTimeInterval(const QDateTime &date);

// A date from the server's seconds since 1970, in the device time zone. Outside the
// years 1 to 9999 (UTC), or not a number, it is the invalid date, which the formatters
// above turn into "".
QDateTime dateWithTimeIntervalSince1970(double seconds);

} // namespace KXDate
