/*
 * Prints doubles in fixed notation through std::to_chars, which ignores the process locale, and
 * reads the leading integer of a text with saturation; the int reader clamps the 64-bit result.
 */
#include "KXNumber.h"

#include <algorithm>
#include <charconv>
#include <limits>

QString kx_formatFixed(double value, int precision)
{
    // The clamp keeps the fraction digits inside the 400-byte buffer; a failed conversion gives a
    // null string.
    precision = qBound(0, precision, 60);
    // Large enough for the integer digits of any double (309) plus the fraction.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    if (result.ec != std::errc())
        return QString();
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

qint64 kx_integerValue(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    qint64 magnitude = 0; // accumulated as a negative number when negative, so the minimum fits
    for (; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            break;
        const int digit = c - u'0';
        if (negative) {
            // The check comes before multiplying: for "-9223372036854775808" the last digit 8
            // meets magnitude -922337203685477580, equal to the bound, so it lands exactly on the
            // minimum; a further digit returns the minimum.
            if (magnitude < (std::numeric_limits<qint64>::min() + digit) / 10)
                return std::numeric_limits<qint64>::min();
            magnitude = magnitude * 10 - digit;
        } else {
            if (magnitude > (max - digit) / 10)
                return max;
            magnitude = magnitude * 10 + digit;
        }
    }
    return magnitude;
}

int kx_intValue(const QString &text)
{
    const qint64 value = kx_integerValue(text);
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
