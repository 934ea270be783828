/*
 * Reads loosely typed JSON values as numbers, booleans and text for model fields. Each *FromValue
 * function switches on the JSON type and returns an empty optional when the value cannot be read,
 * so the caller leaves the field unchanged. Numeric strings are trimmed and parsed. Doubles are
 * first checked for an exact whole value, then truncated toward zero with saturation. A boolean is
 * read from "true" or "yes" text, or from any number that does not truncate to zero.
 */
#include "MarloValueTransformer.h"


#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Cuts toward zero and saturates, so an out-of-range double never reaches a cast.
qint64 integerFromDouble(double d)
{
    // NaN reads as 0.
    if (std::isnan(d))
        return 0;
    // This literal rounds to 2^63 as a double, so the test catches every value that would overflow
    // the cast; 1e19 gives the maximum.
    if (d >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (d <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    // Truncates toward zero: 2.9 gives 2, -2.9 gives -2.
    return qint64(d);
}

// JSON numbers that are whole and fit in 64 bits come back exactly from toInteger().
std::optional<qint64> exactInteger(const QJsonValue &number)
{
    // toInteger returns its default of 0 for a value that is not whole or does not fit in qint64,
    // so a 0 result is trusted only when the double is also zero: 2.5 gives no value, 0 gives 0.
    const qint64 i = number.toInteger(0);
    if (i != 0 || number.toDouble() == 0.0)
        return i;
    return std::nullopt;
}

} // namespace

bool MarloValueTransformer::isAbsentValue(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull();
}

QString MarloValueTransformer::NSStringFromNSNumber(const QJsonValue &number)
{
    if (number.isBool())
        return number.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    // Strings, arrays, objects and null give a null string.
    if (!number.isDouble())
        return QString();
    if (const auto i = exactInteger(number))
        return QString::number(*i);
    // Plain decimal with the shortest digits that read back the same, never an exponent:
    // 1e20 is "100000000000000000000", 1e-7 is "0.0000001".
    const double d = number.toDouble();
    if (!std::isfinite(d))
        return QString();
    // The widest shortest fixed forms fit here: about 309 digits for the largest double and about
    // 326 characters for the smallest subnormal.
    char text[400];
    const auto written = std::to_chars(text, text + sizeof text, d, std::chars_format::fixed);
    if (written.ec != std::errc())
        return QString();
    return QString::fromLatin1(text, written.ptr - text);
}

bool MarloValueTransformer::BOOLFromNSString(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
        return true;
    // Numeric text is truncated: "0.5" is false and "2" is true; any other text, such as "no", is
    // false.
    if (const auto d = NSNumberFromNSString(t))
        return integerFromDouble(*d) != 0;
    return false;
}

bool MarloValueTransformer::BOOLFromNSNumber(const QJsonValue &number)
{
    if (isAbsentValue(number))
        return false;
    if (number.isBool())
        return number.toBool();
    // Numbers are truncated first, so 0.9 reads as false.
    return integerFromDouble(number.toDouble()) != 0;
}

std::optional<double> MarloValueTransformer::NSNumberFromNSString(const QString &text)
{
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    // "nan", "inf" and overflowing texts are no amount anyone can show.
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

std::optional<qint64> MarloValueTransformer::integerFromValue(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool() ? 1 : 0;
    case QJsonValue::Double:
        // Whole numbers come back exactly; others are truncated with saturation: 3.7 gives 3, 1e30
        // gives the maximum.
        if (const auto i = exactInteger(value))
            return i;
        return integerFromDouble(value.toDouble());
    case QJsonValue::String: {
        const QString t = value.toString().trimmed();
        bool ok = false;
        // Integer parsing comes first so long digit strings stay exact; fractional or exponent
        // text such as "12.5" or "1e3" then goes through a double, giving 12 or 1000.
        const qint64 i = t.toLongLong(&ok);
        if (ok)
            return i;
        if (const auto d = NSNumberFromNSString(t))
            return integerFromDouble(*d);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<quint64> MarloValueTransformer::unsignedFromValue(const QJsonValue &value)
{
    // Integer text up to 2^64-1 is read exactly; text that fails here falls through to
    // integerFromValue below.
    if (value.isString()) {
        bool ok = false;
        const quint64 u = value.toString().trimmed().toULongLong(&ok);
        if (ok)
            return u;
    } else if (value.isDouble() && !exactInteger(value)) {
        // Above the signed 64-bit range a JSON number is only a double.
        const double d = value.toDouble();
        // This literal rounds to 2^64, so values at or above it saturate; values from 2^63 up to
        // it cast exactly because they are whole.
        if (d >= 18446744073709551615.0)
            return std::numeric_limits<quint64>::max();
        if (d >= 9223372036854775808.0)
            return quint64(d);
    }
    const auto i = integerFromValue(value);
    if (!i)
        return std::nullopt;
    // Negative results clamp to zero: -5 gives 0.
    return *i < 0 ? 0 : quint64(*i);
}

std::optional<double> MarloValueTransformer::doubleFromValue(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool() ? 1.0 : 0.0;
    case QJsonValue::Double:
        // Non-finite numbers give no value and leave the field as it was.
        if (!std::isfinite(value.toDouble()))
            return std::nullopt;
        return value.toDouble();
    case QJsonValue::String:
        return NSNumberFromNSString(value.toString());
    default:
        return std::nullopt;
    }
}

std::optional<bool> MarloValueTransformer::boolFromValue(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
    case QJsonValue::Double:
        // Booleans and numbers share BOOLFromNSNumber, so 2 is true and 0.4 is false.
        return BOOLFromNSNumber(value);
    case QJsonValue::String:
        return BOOLFromNSString(value.toString());
    default:
        // Null, arrays and objects give no value.
        return std::nullopt;
    }
}
