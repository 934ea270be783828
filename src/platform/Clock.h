#pragma once

#include <QDateTime>
#include <QTimeZone>

// The current time as the app sees it. Countdowns, stamps and time-outs of the app's
// own logic read this, never the wall clock, so tests can fix and move it.
class Clock final
{
public:
    static QDateTime now();           // in timeZone()
    static qint64 currentMSecsSinceEpoch();
    static double timeIntervalSince1970(); // seconds, with the fraction

    // Tests: fix the time (it then only moves with advance()), or go back to the real one.
    static void setNow(const QDateTime &fixed);
    static void advance(qint64 msecs);
    static void useRealTime();
    static bool isFixed();

    static QTimeZone timeZone();       // the device time zone unless set
    static void setTimeZone(const QTimeZone &zone);
};
