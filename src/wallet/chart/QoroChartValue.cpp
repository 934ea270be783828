#include "QoroChartValue.h"

#include "extensions/KXNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace QoroChartValue {

float floatValue(const QString &text)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    const char *begin = bytes.constData();
    const char *end = begin + bytes.size();
    bool negative = false;
    if (begin != end && (*begin == '+' || *begin == '-')) {
        negative = *begin == '-';
        ++begin;
    }
    // Digits, a point and an exponent only: no "inf" or "nan" from a text.
    if (begin == end || !((*begin >= '0' && *begin <= '9') || *begin == '.'))
        return 0;
    double value = 0;
    const auto result = std::from_chars(begin, end, value, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument)
        return 0;
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone: a negative exponent went below the smallest
        // value, anything else above the largest.
        const QByteArray number(begin, result.ptr - begin);
        const bool tiny = number.contains("e-") || number.contains("E-");
        value = tiny ? 0 : std::numeric_limits<double>::max();
    }
    // Beyond single precision a value saturates, so no drawing meets an infinity.
    const double limit = double(std::numeric_limits<float>::max());
    value = std::clamp(value, -limit, limit);
    return float(negative ? -value : value);
}

int intValue(const QString &text)
{
    return kx_intValue(text);
}

} // namespace QoroChartValue
