/*
 * Turns a proposed edit of a phone field into the field's next text. groupedText applies the edit,
 * drops the dashes and passes the bare digits to regroup. regroup cuts them 3, 4, 4 and trims
 * dashes from both ends.
 */
#include "PhoneNumberGrouping.h"

namespace PhoneNumberGrouping {

namespace {
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
} // namespace

QString regroup(const QString &digits)
{
    QString result;
    qsizetype next = 0;
    while (next < digits.size()) {
        // The first group is 3 long and every later group is 4. For "13812345678" the result grows
        // "138-", "138-1234-", "138-1234-5678-", and the trim then gives "138-1234-5678".
        const qsizetype group = result.size() < 4 ? 3 : 4;
        const QString taken = digits.mid(next, group);
        next += taken.size();
        result += taken;
        if (taken.size() == group)
            result += QLatin1Char('-');
    }
    // The dash after a final full group goes.
    qsizetype begin = 0;
    qsizetype end = result.size();
    while (begin < end && !isAsciiDigit(result.at(begin)))
        ++begin;
    while (end > begin && !isAsciiDigit(result.at(end - 1)))
        --end;
    return result.mid(begin, end - begin);
}

std::optional<QString> groupedText(const QString &current, qint64 location, qint64 length,
                                   const QString &replacement)
{
    QString cleaned = replacement;
    cleaned.remove(QLatin1Char(' '));
    for (QChar c : std::as_const(cleaned)) {
        if (!isAsciiDigit(c))
            return std::nullopt;
    }
    // Out-of-range positions are clamped. Appending a twelfth digit regroups to 15 characters,
    // which is refused. Deleting only a dash gives the same text back.
    const qsizetype from = qBound<qsizetype>(0, location, current.size());
    const qsizetype count = qBound<qsizetype>(0, length, current.size() - from);
    QString edited = current;
    edited.replace(from, count, cleaned);
    edited.remove(QLatin1Char('-'));
    const QString grouped = regroup(edited);
    if (grouped.size() > kMaximumLength)
        return std::nullopt;
    return grouped;
}

} // namespace PhoneNumberGrouping
