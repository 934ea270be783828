#pragma once

#include <QString>

// The time texts of orders and applications (milliseconds since 1970 as text) as the
// order screens show them, and the one countdown text of every countdown cell.
class OrderTime final
{
public:
    OrderTime() = delete;

    // The text's leading number as seconds (divided by 1000); "", no number or one beyond
    // every number reads 0.
    static double secondsFromMillisecondText(const QString &milliseconds);
    // "yy.M.d HH:mm" in the device time zone; no number shows the first minute of 1970.
    static QString dateText(const QString &milliseconds);
    // "HH:MM:SS" of the whole seconds left until the deadline (seconds since 1970) by the
    // app's clock; hours are not capped; a past deadline reads "00:00:00".
    static QString countdownText(double deadlineSeconds);
};
