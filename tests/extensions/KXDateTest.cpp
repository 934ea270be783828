/*
 * Data-driven Qt Test cases for the date helpers in KXDate and CMCalendar, and for KXArray's list
 * insertion. Each test slot reads back, through QFETCH, the rows its _data slot adds. Most slots
 * build a TestEnvironment first. Every expected string is written in Shanghai time, so epoch 0
 * reads 1970-01-01 08:00. Relative-time rows depend on the environment's current moment, which
 * relativeTimeFollowsTheClock moves with setNow, and weekDay swaps the default locale through
 * LocaleGuard for one row.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "extensions/CMCalendar.h"
#include "extensions/KXArray.h"
#include "extensions/KXDate.h"

#include <QLocale>
#include <QTest>
#include <QTimeZone>
#include <limits>

namespace {
// Builds a QDateTime in the Asia/Shanghai zone, matching the local time the expected strings
// assume; omitted time parts default to midnight.
QDateTime shanghai(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone("Asia/Shanghai"));
}

// Restores the default locale when a test changes it.
class LocaleGuard
{
public:
    explicit LocaleGuard(const QLocale &locale) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(m_saved); }
    // Copying is deleted so that exactly one guard puts the saved locale back.
    LocaleGuard(const LocaleGuard &) = delete;
    LocaleGuard &operator=(const LocaleGuard &) = delete;

private:
    // Default-constructed before the constructor body runs, so it captures the default locale in
    // effect before the new one is set; the destructor restores that value.
    QLocale m_saved;
};
} // namespace

class KXDateTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void formateDateWithType_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("expected");
        const QDateTime d = shanghai(2026, 3, 5, 8, 7, 9);
        // Types 0 to 10 each pick one fixed layout, e.g. 0 drops zero padding (3.5), 1 pads
        // (03.05), and 10 keeps only the last two year digits.
        QTest::newRow("0") << d << 0 << QStringLiteral("2026.3.5");
        QTest::newRow("1") << d << 1 << QStringLiteral("2026.03.05");
        QTest::newRow("2") << d << 2 << QStringLiteral("2026年3月5日");
        QTest::newRow("3") << d << 3 << QStringLiteral("2026年03月05日");
        QTest::newRow("4") << d << 4 << QStringLiteral("08:07:09");
        QTest::newRow("5") << d << 5 << QStringLiteral("2026-03-05 08:07");
        QTest::newRow("6") << d << 6 << QStringLiteral("2026-3-5");
        QTest::newRow("7") << d << 7 << QStringLiteral("2026-3-5 08:07");
        QTest::newRow("8") << d << 8 << QStringLiteral("2026-03-05");
        QTest::newRow("9") << d << 9 << QStringLiteral("2026.3.5 08:07");
        QTest::newRow("10") << d << 10 << QStringLiteral("26.3.5 08:07");
        // Hour 23 stays 23, showing that the time part uses a 24-hour clock.
        QTest::newRow("afternoon 24h") << shanghai(2026, 11, 25, 23, 5) << 7 << QStringLiteral("2026-11-25 23:05");
        // A UTC evening is the next morning in the device time zone.
        QTest::newRow("device time zone")
            << QDateTime(QDate(2026, 3, 4), QTime(23, 30), QTimeZone::utc()) << 5 << QStringLiteral("2026-03-05 07:30");
        // Types outside 0 to 10, above or below, yield an empty string rather than a fallback
        // layout.
        QTest::newRow("unknown type") << d << 11 << QString(QLatin1String(""));
        QTest::newRow("negative type") << d << -1 << QString(QLatin1String(""));
    }
    void formateDateWithType()
    {
        QFETCH(QDateTime, date);
        QFETCH(int, type);
        QFETCH(QString, expected);
        // Created before the call so that formatting runs under the test environment.
        TestEnvironment env;
        QCOMPARE(KXDate::formateDateWithType(date, type), expected);
    }

    void relativeTime_data()
    {
        // Now: 2026-12-14 10:00 in Shanghai.
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("expected");
        // The same day or later shows only HH:mm, so now, midnight and even tomorrow all collapse
        // to the time alone.
        QTest::newRow("now") << shanghai(2026, 12, 14, 10) << QStringLiteral("10:00");
        QTest::newRow("start of today") << shanghai(2026, 12, 14) << QStringLiteral("00:00");
        QTest::newRow("later today") << shanghai(2026, 12, 14, 21, 30) << QStringLiteral("21:30");
        QTest::newRow("tomorrow") << shanghai(2026, 12, 15, 8, 0) << QStringLiteral("08:00");
        // The previous calendar day gets the 昨天 prefix. The boundary is by date, not a 24-hour
        // span, so one millisecond before midnight already counts as yesterday.
        QTest::newRow("23:59 yesterday") << shanghai(2026, 12, 13, 23, 59, 59) << QStringLiteral("昨天 23:59");
        QTest::newRow("a millisecond before today")
            << shanghai(2026, 12, 14).addMSecs(-1) << QStringLiteral("昨天 23:59");
        QTest::newRow("start of yesterday") << shanghai(2026, 12, 13) << QStringLiteral("昨天 00:00");
        // Anything before yesterday falls back to the full yyyy-MM-dd HH:mm form, here one second
        // before yesterday starts.
        QTest::newRow("a second before yesterday")
            << shanghai(2026, 12, 12, 23, 59, 59) << QStringLiteral("2026-12-12 23:59");
        QTest::newRow("last year") << shanghai(2025, 1, 2, 12, 0) << QStringLiteral("2025-01-02 12:00");
        // 16:30 UTC on the 13th is 00:30 on the 14th in Shanghai, so it counts as today.
        QTest::newRow("utc date shown in device zone")
            << QDateTime(QDate(2026, 12, 13), QTime(16, 30), QTimeZone::utc()) << QStringLiteral("00:30");
    }
    void relativeTime()
    {
        QFETCH(QDateTime, date);
        QFETCH(QString, expected);
        TestEnvironment env;
        QCOMPARE(KXDate::getHourMinuteDateFormatterFromTimeInterval(date), expected);
    }

    void relativeTimeFollowsTheClock()
    {
        TestEnvironment env;
        const QDateTime stamp = shanghai(2026, 12, 14, 9, 15);
        QCOMPARE(KXDate::getHourMinuteDateFormatterFromTimeInterval(stamp), QStringLiteral("09:15"));
        // One second after midnight the same stamp moves to yesterday. Exactly at midnight of the
        // 16th it is two days back and shows the full date, so both boundaries are pinned to the
        // clock set here.
        env.setNow(shanghai(2026, 12, 15, 0, 0, 1));
        QCOMPARE(KXDate::getHourMinuteDateFormatterFromTimeInterval(stamp), QStringLiteral("昨天 09:15"));
        env.setNow(shanghai(2026, 12, 16, 0, 0, 0));
        QCOMPARE(KXDate::getHourMinuteDateFormatterFromTimeInterval(stamp), QStringLiteral("2026-12-14 09:15"));
    }

    void dateFromSeconds_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("type5");    // "yyyy-MM-dd HH:mm" in Shanghai, "" for no date
        QTest::addColumn<QString>("relative");
        const QString none = QString(QLatin1String(""));
        // Epoch 0 in Shanghai is 08:00, and both columns agree because 1970 is long before
        // yesterday.
        QTest::newRow("start of 1970") << 0.0 << QStringLiteral("1970-01-01 08:00") << QStringLiteral("1970-01-01 08:00");
        QTest::newRow("fraction rounds to the millisecond")
            << 1765000100.9996 << QStringLiteral("2025-12-06 13:48") << QStringLiteral("2025-12-06 13:48");
        // Later than today: the time alone.
        QTest::newRow("last second of 9999") << 253402300799.0 << QStringLiteral("10000-01-01 07:59")
                                             << QStringLiteral("07:59");
        // Midnight UTC of year 1 is the lower limit. The zone's earliest offset is a few minutes
        // over eight hours, so it prints 08:05 rather than 08:00.
        QTest::newRow("first second of year 1") << -62135596800.0 << QStringLiteral("0001-01-01 08:05")
                                               << QStringLiteral("0001-01-01 08:05");
        // One second past either limit gives an invalid date, and both formatters then return an
        // empty string. The limit is on the UTC instant even though the local date already reads
        // year 10000 one row up.
        QTest::newRow("year 10000") << 253402300800.0 << none << none;
        QTest::newRow("before year 1") << -62135596801.0 << none << none;
        // Milliseconds past the 64-bit range.
        QTest::newRow("1e17") << 1e17 << none << none;
        QTest::newRow("-1e17") << -1e17 << none << none;
        // Huge, infinite and NaN inputs must also produce an invalid date instead of wrapping in
        // the conversion to milliseconds.
        QTest::newRow("largest double") << std::numeric_limits<double>::max() << none << none;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << none << none;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << none << none;
    }
    void dateFromSeconds()
    {
        QFETCH(double, seconds);
        QFETCH(QString, type5);
        QFETCH(QString, relative);
        TestEnvironment env;
        const QDateTime date = KXDate::dateWithTimeIntervalSince1970(seconds);
        // A valid date is expected exactly when the type-5 column is non-empty, which ties
        // validity to the formatted output.
        QCOMPARE(date.isValid(), !type5.isEmpty());
        QCOMPARE(KXDate::formateDateWithType(date, 5), type5);
        QCOMPARE(KXDate::getHourMinuteDateFormatterFromTimeInterval(date), relative);
    }

    void monthFacts_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<int>("days");
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<QDateTime>("last");
        QTest::addColumn<int>("ordinality");
        // firstDay resets to midnight, while lastDay keeps the input's time of day, e.g. 10:00 on
        // the 14th becomes 10:00 on the 31st.
        QTest::newRow("december") << shanghai(2026, 12, 14, 10) << 31 << shanghai(2026, 12, 1)
                                  << shanghai(2026, 12, 31, 10) << 14;
        QTest::newRow("february") << shanghai(2026, 2, 1, 23, 59) << 28 << shanghai(2026, 2, 1)
                                  << shanghai(2026, 2, 28, 23, 59) << 1;
        // 2028 is a leap year, so February has 29 days and the 29th is both the last day and
        // ordinality 29.
        QTest::newRow("leap february") << shanghai(2028, 2, 29, 6) << 29 << shanghai(2028, 2, 1)
                                       << shanghai(2028, 2, 29, 6) << 29;
        // 2026-04-30 20:00 UTC is already May 1st in the device time zone.
        QTest::newRow("utc into next month")
            << QDateTime(QDate(2026, 4, 30), QTime(20, 0), QTimeZone::utc()) << 31 << shanghai(2026, 5, 1)
            << shanghai(2026, 5, 31, 4) << 1;
    }
    void monthFacts()
    {
        QFETCH(QDateTime, date);
        QFETCH(int, days);
        QFETCH(QDateTime, first);
        QFETCH(QDateTime, last);
        QFETCH(int, ordinality);
        TestEnvironment env;
        QCOMPARE(CMCalendar::numberOfDaysInCurrentMonth(date), days);
        QCOMPARE(CMCalendar::firstDayOfCurrentMonth(date), first);
        QCOMPARE(CMCalendar::lastDayOfCurrentMonth(date), last);
        QCOMPARE(CMCalendar::ordinalityDayInCurrentMonth(date), ordinality);
    }

    void weekDay_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<int>("expected");
        // 2026-12-13 is a Sunday, 2026-12-19 a Saturday.
        QTest::newRow("zh sunday") << QStringLiteral("zh_CN") << shanghai(2026, 12, 13, 12) << 1;
        QTest::newRow("zh monday") << QStringLiteral("zh_CN") << shanghai(2026, 12, 14) << 2;
        QTest::newRow("zh saturday") << QStringLiteral("zh_CN") << shanghai(2026, 12, 19, 23, 59) << 7;
        // zh_CN counts Sunday as 1 and Saturday as 7, while de_DE starts the week on Monday, so
        // Sunday becomes 7; the result follows the default locale's first day of week.
        QTest::newRow("de sunday") << QStringLiteral("de_DE") << shanghai(2026, 12, 13, 12) << 7;
        QTest::newRow("de monday") << QStringLiteral("de_DE") << shanghai(2026, 12, 14) << 1;
    }
    void weekDay()
    {
        QFETCH(QString, locale);
        QFETCH(QDateTime, date);
        QFETCH(int, expected);
        TestEnvironment env;
        // Sets the row's locale as default and restores the previous one when the slot returns,
        // including after a failed QCOMPARE.
        LocaleGuard guard{QLocale(locale)};
        QCOMPARE(CMCalendar::weekDayInCurrentDateMonth(date), expected);
    }

    void dateArithmetic_data()
    {
        QTest::addColumn<QDateTime>("got");
        QTest::addColumn<QDateTime>("expected");
        // The environment lives in the _data slot because the CMCalendar calls run here while rows
        // are built; dateArithmetic itself only compares stored results.
        TestEnvironment env;
        QTest::newRow("day") << CMCalendar::getTheDateWithYear(2026, 12, 14) << shanghai(2026, 12, 14);
        // Out-of-range parts roll over rather than fail: month 13 of 2026 is January 2027, and day
        // 0 of March is February 28.
        QTest::newRow("month 13 rolls over") << CMCalendar::getTheDateWithYear(2026, 13, 1) << shanghai(2027, 1, 1);
        QTest::newRow("day 0 is the day before")
            << CMCalendar::getTheDateWithYear(2026, 3, 0) << shanghai(2026, 2, 28);
        // Moving one month from January 31 clamps to February's last day, 28 in 2026, and keeps
        // 09:00.
        QTest::newRow("next month clamps the day")
            << CMCalendar::previousFollowingMonthToCurrentDate(shanghai(2026, 1, 31, 9), 1) << shanghai(2026, 2, 28, 9);
        QTest::newRow("previous month")
            << CMCalendar::previousFollowingMonthToCurrentDate(shanghai(2026, 1, 15, 9), -1)
            << shanghai(2025, 12, 15, 9);
        QTest::newRow("next day over the year")
            << CMCalendar::previousFollowingDateToCurrentDate(shanghai(2026, 12, 31, 22), 1) << shanghai(2027, 1, 1, 22);
        QTest::newRow("previous day")
            << CMCalendar::previousFollowingDateToCurrentDate(shanghai(2026, 3, 1, 1), -1) << shanghai(2026, 2, 28, 1);
        QTest::newRow("zero time") << CMCalendar::zeroTimeOfCurrentDate(shanghai(2026, 12, 14, 23, 59, 59))
                                   << shanghai(2026, 12, 14);
        // 17:00 UTC on the 14th is 01:00 on the 15th in Shanghai, so midnight of the 15th is
        // returned.
        QTest::newRow("zero time of a utc date")
            << CMCalendar::zeroTimeOfCurrentDate(QDateTime(QDate(2026, 12, 14), QTime(17, 0), QTimeZone::utc()))
            << shanghai(2026, 12, 15);
    }
    void dateArithmetic()
    {
        QFETCH(QDateTime, got);
        QFETCH(QDateTime, expected);
        QCOMPARE(got, expected);
    }

    void insertArray_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QStringList>("array");
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("expected");
        const QStringList ab{QStringLiteral("a"), QStringLiteral("b")};
        // Index 0 inserts before the first element, and an index equal to the size appends.
        QTest::newRow("front") << QStringList{QStringLiteral("c")} << ab << 0
                               << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        QTest::newRow("end") << QStringList{QStringLiteral("c")} << ab << 1
                             << QStringList{QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("middle") << QStringList{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")} << ab
                                << 1
                                << QStringList{QStringLiteral("x"), QStringLiteral("a"), QStringLiteral("b"),
                                               QStringLiteral("y"), QStringLiteral("z")};
        QTest::newRow("into empty") << QStringList{} << ab << 0 << ab;
        QTest::newRow("nothing to insert") << QStringList{QStringLiteral("c")} << QStringList{} << 0
                                           << QStringList{QStringLiteral("c")};
        // Indexes past the end append and negative ones insert at the front, so out-of-range
        // indexes act as if clamped rather than being rejected.
        QTest::newRow("past the end") << QStringList{QStringLiteral("c")} << ab << 5
                                      << QStringList{QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("before the start") << QStringList{QStringLiteral("c")} << ab << -1
                                          << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    }
    void insertArray()
    {
        QFETCH(QStringList, list);
        QFETCH(QStringList, array);
        QFETCH(int, index);
        QFETCH(QStringList, expected);
        // The insertion edits list in place, and that edited list is what the comparison reads.
        KXArray::kx_addObjectsFromArray(list, array, index);
        QCOMPARE(list, expected);
    }
};

REGISTER_TEST(KXDateTest);
#include "KXDateTest.moc"
