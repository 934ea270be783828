#pragma once

#include "extensions/KXDate.h"
#include "extensions/KXNumber.h"

#include <QDateTime>
#include <QString>

// Times in the ledgers and records come as texts of milliseconds since 1970; they are cut
// to whole seconds (the remainder dropped) before they are shown. A text that holds no
// number counts as 0, the start of 1970.
namespace FinanceRecordTime {

inline QDateTime dateFromMilliseconds(const QString &milliseconds)
{
    return KXDate::dateWithTimeIntervalSince1970(double(kx_integerValue(milliseconds) / 1000));
}

// "HH:mm" today or later, "昨天 HH:mm" the day before, else "yyyy-MM-dd HH:mm".
inline QString relativeText(const QString &milliseconds)
{
    return KXDate::getHourMinuteDateFormatterFromTimeInterval(dateFromMilliseconds(milliseconds));
}

} // namespace FinanceRecordTime
