/*
 * Keeps each member's last daily-bonus reply as JSON text in the user defaults, under the member
 * id, plus one shared stamp of the last fetch time. Saving and loading refuse any id that fails
 * isUsableMemberId. The stamp is written as seconds with six decimals and read back through
 * leadingNumber, so isNeedRefresh can compare it with the clock.
 */
#include "FinanceHelper.h"

#include "BonusDailyEarningsListForMeModel.h"

#include "extensions/KXNumber.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"

#include <QJsonDocument>

#include <charconv>

namespace {
QString stampKey()
{
    return QLatin1String(FinanceHelper::kCurrentLocalTimeKey);
}

// The stamp's leading number; 0 when it has none.
double leadingNumber(const QString &text)
{
    // The text is trimmed and read as Latin-1, and the sign is taken by hand because from_chars
    // accepts no leading '+'.
    const QByteArray bytes = text.trimmed().toLatin1();
    const char *begin = bytes.constData();
    const char *end = begin + bytes.size();
    bool negative = false;
    if (begin != end && (*begin == '+' || *begin == '-')) {
        negative = *begin == '-';
        ++begin;
    }
    // Requiring a digit or '.' first keeps "inf" and "nan" out; text that then fails to parse, or
    // is out of range, also gives 0. Parsing stops at the first character outside the number, so
    // "12.5x" reads as 12.5.
    if (begin == end || !((*begin >= '0' && *begin <= '9') || *begin == '.'))
        return 0;
    double value = 0;
    const auto result = std::from_chars(begin, end, value, std::chars_format::general);
    if (result.ec != std::errc())
        return 0;
    return negative ? -value : value;
}
} // namespace

bool FinanceHelper::isUsableMemberId(const QString &memberId)
{
    if (memberId.isEmpty())
        return false;
    // Only ASCII letters, digits, "_" and "-" pass; a single other character, such as "." or a
    // space, rejects the whole id.
    for (const QChar c : memberId) {
        const bool allowed = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            || c == QLatin1Char('_') || c == QLatin1Char('-');
        if (!allowed)
            return false;
    }
    return true;
}

void FinanceHelper::saveBonusDailyEarningsListForMeModel(const BonusDailyEarningsListForMeModel &model,
                                                         const QString &memberId)
{
    if (!isUsableMemberId(memberId) || !model.isValid())
        return;
    const QString json = model.toJSONString();
    if (json.isEmpty())
        return;
    UserDefaults::standardUserDefaults().setObject(json, memberId);
}

std::optional<BonusDailyEarningsListForMeModel>
FinanceHelper::loadBonusDailyEarningsListForMeModelWithMemberId(const QString &memberId)
{
    if (!isUsableMemberId(memberId))
        return std::nullopt;
    const QString json = UserDefaults::standardUserDefaults().stringForKey(memberId);
    if (json.isEmpty())
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    return BonusDailyEarningsListForMeModel::fromObject(document.object());
}

void FinanceHelper::saveCurrentLocalTime()
{
    // The six decimals are the form that isNeedRefresh reads back through leadingNumber.
    UserDefaults::standardUserDefaults().setObject(kx_formatFixed(Clock::timeIntervalSince1970(), 6), stampKey());
}

bool FinanceHelper::isNeedRefresh()
{
    const double stamp = leadingNumber(UserDefaults::standardUserDefaults().stringForKey(stampKey()));
    // A missing stamp reads as 0, so the difference is the whole clock value and a refresh is due.
    // A stamp ahead of the clock gives a negative difference and no refresh until the clock passes
    // it by 7200 seconds.
    return Clock::timeIntervalSince1970() - stamp > kRefreshInterval;
}

void FinanceHelper::clearFinanceSavedTime()
{
    UserDefaults::standardUserDefaults().removeObjectForKey(stampKey());
}
