/*
 * Checks kx_formatFixed, which renders a double with a fixed count of decimals, and the
 * string-to-integer parsers kx_integerValue and kx_intValue. Rows pin rounding of exact binary
 * ties to the even digit, the absence of exponent notation and independence from the C numeric
 * locale. Other rows cover how parsing handles blanks, signs, trailing junk and values past the
 * 64-bit or 32-bit range.
 */
#include "TestRegistry.h"

#include "extensions/KXNumber.h"

#include <QTest>

#include <clocale>
#include <limits>

class KXNumberTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void formatFixed_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("precision");
        QTest::addColumn<QString>("expected");
        // Ties round to the even digit rather than away from zero: 3680.5 stays 3680, 3681.5 goes
        // to 3682, and 0.5 goes to 0.
        QTest::newRow("half to even, down") << 3680.5 << 0 << QStringLiteral("3680");
        QTest::newRow("half to even, up") << 3681.5 << 0 << QStringLiteral("3682");
        QTest::newRow("half of one") << 0.5 << 0 << QStringLiteral("0");
        QTest::newRow("rounds up above half") << 1234.56 << 0 << QStringLiteral("1235");
        QTest::newRow("below half") << 0.4 << 0 << QStringLiteral("0");
        // Rounding follows the stored binary value. 12.25 and 0.125 are exact ties and go to the
        // even digit, while 1.005 is stored a little below 1.005 and so rounds down.
        QTest::newRow("exact binary 12.25") << 12.25 << 1 << QStringLiteral("12.2");
        QTest::newRow("binary 0.125 two places") << 0.125 << 2 << QStringLiteral("0.12");
        QTest::newRow("1.005 is below the tie") << 1.005 << 2 << QStringLiteral("1.00");
        QTest::newRow("two places padded") << 12.0 << 2 << QStringLiteral("12.00");
        QTest::newRow("six places") << 1734567890.25 << 6 << QStringLiteral("1734567890.250000");
        // -2.75 is an exact tie too, and its even neighbour at one decimal is -2.8.
        QTest::newRow("negative") << -2.75 << 1 << QStringLiteral("-2.8");
        // Large values are written out in full digits, not in exponent form.
        QTest::newRow("no exponent") << 1e21 << 0 << QStringLiteral("1000000000000000000000");
    }
    void formatFixed()
    {
        QFETCH(double, value);
        QFETCH(int, precision);
        QFETCH(QString, expected);
        QCOMPARE(kx_formatFixed(value, precision), expected);
    }

    void formatFixedIgnoresLocale()
    {
        // Copied into a QByteArray because the string that setlocale returns may be overwritten by
        // the next setlocale call.
        const QByteArray old = std::setlocale(LC_NUMERIC, nullptr);
        // Either locale uses a comma as the decimal separator; the test is skipped when neither is
        // installed.
        if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
            QSKIP("no locale with a decimal comma installed");
        const QString text = kx_formatFixed(12.5, 1);
        // The old locale is restored before QCOMPARE, which returns from the slot on failure and
        // would otherwise leave the comma locale set for later tests.
        std::setlocale(LC_NUMERIC, old.constData());
        QCOMPARE(text, QStringLiteral("12.5"));
    }

    void intValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("integer");
        QTest::addColumn<int>("int32");
        // A null string parses as 0.
        QTest::newRow("null") << QString() << qint64(0) << 0;
        QTest::newRow("digits") << QStringLiteral("42") << qint64(42) << 42;
        // Parsing skips leading blanks, accepts one sign and stops at the first non-digit, so
        // -17abc gives -17, 3.9 gives 3 and abc gives 0.
        QTest::newRow("leading blanks and sign") << QStringLiteral("  -17abc") << qint64(-17) << -17;
        QTest::newRow("plus") << QStringLiteral("+8") << qint64(8) << 8;
        QTest::newRow("fraction cut") << QStringLiteral("3.9") << qint64(3) << 3;
        QTest::newRow("letters first") << QStringLiteral("abc") << qint64(0) << 0;
        // Past the range, kx_integerValue saturates at the qint64 limits and kx_intValue clamps
        // the same text to the int limits, e.g. 3000000000 stays exact as qint64 but becomes the
        // int maximum.
        QTest::newRow("beyond int") << QStringLiteral("3000000000") << qint64(3000000000LL)
                                    << std::numeric_limits<int>::max();
        QTest::newRow("below int") << QStringLiteral("-3000000000") << qint64(-3000000000LL)
                                   << std::numeric_limits<int>::min();
        QTest::newRow("beyond qint64") << QStringLiteral("99999999999999999999")
                                       << std::numeric_limits<qint64>::max() << std::numeric_limits<int>::max();
        QTest::newRow("below qint64") << QStringLiteral("-99999999999999999999")
                                      << std::numeric_limits<qint64>::min() << std::numeric_limits<int>::min();
        // The qint64 minimum must parse exactly. Its magnitude exceeds the qint64 maximum by one,
        // so this row checks that the negative limit is reached without overflow.
        QTest::newRow("qint64 minimum exactly") << QStringLiteral("-9223372036854775808")
                                                << std::numeric_limits<qint64>::min()
                                                << std::numeric_limits<int>::min();
    }
    void intValue()
    {
        QFETCH(QString, text);
        QFETCH(qint64, integer);
        QFETCH(int, int32);
        QCOMPARE(kx_integerValue(text), integer);
        QCOMPARE(kx_intValue(text), int32);
    }
};

REGISTER_TEST(KXNumberTest);
#include "KXNumberTest.moc"
