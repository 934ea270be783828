#pragma once

#include <QString>

// The time texts of orders and applications (milliseconds since 1970 as text) as the
// order screens show them, and the one countdown text of every countdown cell.
class OrderTime final
{
public:
    OrderTime() = delete;

    // The text's leading number as seconds (divided by 1000); "", no number, or a time no
    // date can hold (before year 1 or from year 10000 on, "1e400", "inf") reads 0, no time.
    static double secondsFromMillisecondText(const QString &milliseconds);
    // "yy.M.d HH:mm" in the device time zone; no number shows the first minute of 1970.
    static QString dateText(const QString &milliseconds);
    // "HH:MM:SS" of the whole seconds left until the deadline (seconds since 1970) by the
    // app's clock; hours are not capped; a past deadline reads "00:00:00".
    static QString countdownText(double deadlineSeconds);
    // "%02lld小时%02lld分" of the whole hours and minutes left until a millisecond deadline
    // by the app's clock; "0小时0分" once it has passed or when the text holds no time.
    static QString hoursAndMinutesLeftText(const QString &milliseconds);
    // The whole seconds from now (the app's clock) to the deadline; 0 once it has passed or
    // when it is no time that a date can hold.
    static qint64 secondsLeft(double deadlineSeconds);
};
