/*
 * Checks the Encrypt helpers against fixed expectations: MD5 digests as 32 upper-case hex
 * characters, Base64 text without line breaks, and a login ciphertext. The ciphertext tests run
 * under a TestEnvironment, whose clock they read and advance. They unpack the Base64 result with
 * decode into its three comma-separated fields and compare each one. Each data function feeds rows
 * to the test function of the same name through QTest columns.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "session/Encrypt.h"

#include <QRegularExpression>
#include <QTest>

class EncryptTest : public QObject
{
    Q_OBJECT
private:
    // Holds the three comma-separated fields of a login ciphertext, in the order decode reads
    // them.
    struct Ciphertext
    {
        QString number;
        QString stamp;
        QString digest;
    };
    static Ciphertext decode(const QString &ciphertext)
    {
        // Base64-decodes the Latin-1 bytes, reads them as UTF-8 and splits on commas, so a number
        // such as 张三 comes back intact; a number holding a comma would split into more than three
        // fields.
        const QStringList parts = QString::fromUtf8(QByteArray::fromBase64(ciphertext.toLatin1())).split(QLatin1Char(','));
        // Any other field count yields three null strings, so every comparison in the caller fails
        // instead of reading past the list.
        if (parts.size() != 3)
            return {};
        return {parts.at(0), parts.at(1), parts.at(2)};
    }

private Q_SLOTS:
    void md5Encrypt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // RFC 1321, appendix A.5, in upper case.
        QTest::newRow("empty") << QString(QLatin1String("")) << QStringLiteral("D41D8CD98F00B204E9800998ECF8427E");
        QTest::newRow("a") << QStringLiteral("a") << QStringLiteral("0CC175B9C0F1B6A831C399E269772661");
        QTest::newRow("abc") << QStringLiteral("abc") << QStringLiteral("900150983CD24FB0D6963F7D28E17F72");
        QTest::newRow("message digest") << QStringLiteral("message digest")
                                        << QStringLiteral("F96B697D7CB7938D525A2F31AAF161D0");
        QTest::newRow("alphabet") << QStringLiteral("abcdefghijklmnopqrstuvwxyz")
                                  << QStringLiteral("C3FCD3D76192E4007DFB496CCA67E13B");
        QTest::newRow("alphanumeric")
            << QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")
            << QStringLiteral("D174AB98D277D9F5A5611C2C9F419D9F");
        QTest::newRow("eighty digits")
            << QStringLiteral("12345678901234567890123456789012345678901234567890123456789012345678901234567890")
            << QStringLiteral("57EDF4A22BE3C955AC49DA2E2107B67A");
        QTest::newRow("utf-8") << QStringLiteral("密码") << QStringLiteral("A8105204604A0B11E916F3879AAE3B0B");
        // The explicit length 5 keeps the zero character and the two letters after it inside the
        // QString; a plain literal would end at the zero.
        QTest::newRow("stops at a zero") << QString::fromLatin1("ab\0cd", 5)
                                         << QStringLiteral("187EF4436122D1CC2F40DC2B92F0EBA0");
    }
    void md5Encrypt()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Encrypt::md5Encrypt(text), expected);
    }

    void base64Encrypt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QString(QLatin1String("")) << QString(QLatin1String(""));
        QTest::newRow("two pads") << QStringLiteral("f") << QStringLiteral("Zg==");
        QTest::newRow("one pad") << QStringLiteral("fo") << QStringLiteral("Zm8=");
        QTest::newRow("no pad") << QStringLiteral("foo") << QStringLiteral("Zm9v");
        QTest::newRow("four") << QStringLiteral("foob") << QStringLiteral("Zm9vYg==");
        // U+FBFF is three UTF-8 bytes whose Base64 form uses both '+' and '/', which checks the
        // standard alphabet rather than a URL-safe one.
        QTest::newRow("plus and slash") << QStringLiteral("\uFBFF") << QStringLiteral("76+/");
        // One character, three UTF-8 bytes, four Base64 characters with no padding: the text is
        // encoded as UTF-8 before Base64.
        QTest::newRow("utf-8") << QStringLiteral("中") << QStringLiteral("5Lit");
        // 100 bytes make 34 groups of three, so 136 characters; the expected value comes from
        // QByteArray::toBase64, which adds no line breaks, and the test asserts none.
        QTest::newRow("long line unbroken") << QString(100, QLatin1Char('x')) << QString::fromLatin1(QByteArray(100, 'x').toBase64());
    }
    void base64Encrypt()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const QString got = Encrypt::base64Encrypt(text);
        QCOMPARE(got, expected);
        // A length divisible by four shows the padding was kept, as in Zg== for one byte.
        QCOMPARE(got.size() % 4, 0);
        QVERIFY(!got.contains(QLatin1Char('\n')));
    }

    void ciphertext_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("password");
        QTest::newRow("login code") << QStringLiteral("A10086") << QStringLiteral("secret-1");
        QTest::newRow("phone") << QStringLiteral("13812345678") << QStringLiteral("p@ss word");
        QTest::newRow("e-mail") << QStringLiteral("zhang.san+1@mail.example.cn") << QStringLiteral("x");
        QTest::newRow("non-ascii name") << QStringLiteral("张三") << QStringLiteral("密码123");
        QTest::newRow("empty password") << QStringLiteral("A10086") << QString(QLatin1String(""));
    }
    void ciphertext()
    {
        QFETCH(QString, number);
        QFETCH(QString, password);
        TestEnvironment env;
        // TestEnvironment fixes the clock, so the stamp is its default time in milliseconds; the
        // next check fails if that default changes.
        const QString stamp = QString::number(TestEnvironment::defaultNow().toMSecsSinceEpoch());
        QCOMPARE(stamp, QStringLiteral("1797213600000"));

        const Ciphertext parts = decode(Encrypt::getCiphertextFromNumber(number, password));
        QCOMPARE(parts.number, number);
        QCOMPARE(parts.stamp, stamp);
        QVERIFY(QRegularExpression(QStringLiteral("\\A[0-9A-F]{32}\\z")).match(parts.digest).hasMatch());
        // The service recomputes the digest from the number, the stored password digest and the stamp.
        const QString recomputed =
            Encrypt::md5Encrypt(number + QLatin1Char(',') + Encrypt::md5Encrypt(password) + QLatin1Char(',') + stamp);
        QCOMPARE(parts.digest, recomputed);
    }

    void ciphertextsAMillisecondApartDiffer()
    {
        TestEnvironment env;
        const Ciphertext first = decode(Encrypt::getCiphertextFromNumber(QStringLiteral("A10086"), QStringLiteral("pw")));
        env.advanceMSecs(1);
        const Ciphertext second = decode(Encrypt::getCiphertextFromNumber(QStringLiteral("A10086"), QStringLiteral("pw")));
        QCOMPARE(second.stamp.toLongLong() - first.stamp.toLongLong(), 1);
        // The stamp feeds into the digest, so one millisecond is enough to change it.
        QVERIFY(first.digest != second.digest);
    }
};

REGISTER_TEST(EncryptTest);
#include "EncryptTest.moc"
