#include "TestRegistry.h"

#include "platform/HostSpoofCheck.h"
#include "platform/MessagesCellTextView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <unicode/uclean.h>
#include <unicode/utypes.h>

#include <atomic>
#include <cstdlib>

namespace {
constexpr const char *kOtherIcuDataChild = "HOST_SPOOF_CHECK_OTHER_ICU_DATA";
constexpr const char *kNoCheckerChild = "HOST_SPOOF_CHECK_NO_CHECKER";

// ICU's memory, which a test can make run out.
std::atomic<bool> icuMemoryRunsOut{false};

void *icuAlloc(const void *, size_t size)
{
    return icuMemoryRunsOut ? nullptr : std::malloc(size);
}

void *icuRealloc(const void *, void *memory, size_t size)
{
    return icuMemoryRunsOut ? nullptr : std::realloc(memory, size);
}

void icuFree(const void *, void *memory)
{
    std::free(memory);
}

// Runs one test function of this class again in a child process with that environment set.
void passesInChild(const char *function, const QProcessEnvironment &extra)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(extra);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("-class"), QStringLiteral("HostSpoofCheckTest"), QString::fromLatin1(function)});
    QVERIFY(child.waitForFinished(120000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
}
} // namespace

class HostSpoofCheckTest final : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A host is judged label by label, its labels ending at "." or a full stop IDNA maps to
    // it, and the last label written is its top-level domain.
    void labelsEndAtEveryFullStop_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("passesForAnother");
        QTest::newRow("ideographic full stop") << QStringLiteral("пример\u3002com") << false;
        QTest::newRow("full-width full stop") << QStringLiteral("пример\uFF0Ecom") << false;
        QTest::newRow("half-width ideographic full stop") << QStringLiteral("пример\uFF61com") << false;
        QTest::newRow("reads as Latin before a full-width stop") << QStringLiteral("аррӏе\uFF0Ecom") << true;
        QTest::newRow("a root dot after the domain") << QStringLiteral("аррӏе.com.") << true;
        QTest::newRow("mixed in one label of many") << QStringLiteral("login.pаypal.example.com") << true;
        QTest::newRow("scripts apart in their own labels") << QStringLiteral("пример.example.com") << false;
        QTest::newRow("a Cyrillic domain") << QStringLiteral("аррӏе.рф") << false;
        QTest::newRow("one Cyrillic label alone") << QStringLiteral("аррӏе") << false;
        QTest::newRow("an ACE name") << QStringLiteral("xn--pypal-4ve.com") << false;
        QTest::newRow("nothing") << QString() << false;
    }
    void labelsEndAtEveryFullStop()
    {
        QFETCH(QString, host);
        QFETCH(bool, passesForAnother);
        QCOMPARE(HostSpoofCheck::passesForAnother(host), passesForAnother);
    }

    // Hosts are judged by the data built into libicu: other ICU data on the machine (here a
    // damaged confusables file where ICU_DATA points) changes nothing.
    void judgedByIcusOwnData()
    {
        if (qEnvironmentVariableIsSet(kOtherIcuDataChild)) {
            QVERIFY(HostSpoofCheck::passesForAnother(QStringLiteral("pаypal.com")));
            QVERIFY(HostSpoofCheck::passesForAnother(QStringLiteral("аррӏе.com")));
            QVERIFY(!HostSpoofCheck::passesForAnother(QStringLiteral("münchen.de")));
            QVERIFY(!HostSpoofCheck::passesForAnother(QStringLiteral("пример.рф")));
            return;
        }
        QTemporaryDir data;
        QVERIFY(QDir(data.path()).mkdir(QStringLiteral(U_ICUDATA_NAME)));
        QFile confusables(data.filePath(QStringLiteral(U_ICUDATA_NAME "/confusables.cfu")));
        QVERIFY(confusables.open(QIODevice::WriteOnly));
        confusables.write(QByteArray(4096, 'x'));
        confusables.close();
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("ICU_DATA"), data.path());
        environment.insert(QLatin1String(kOtherIcuDataChild), QStringLiteral("1"));
        passesInChild("judgedByIcusOwnData", environment);
    }

    // Under an ASCII top-level domain, a label in the letters of one script other than Latin
    // passes for another when it reads as ASCII, whichever script it is; one that reads as
    // no ASCII name, or that stands under a domain of its own letters, does not. Latin mixed
    // with another script passes for another beyond ICU's highly restrictive level (it is
    // allowed at the moderately restrictive one).
    void aLabelThatReadsAsLatinInAnyScript_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("passesForAnother");
        QTest::newRow("Cyrillic that reads as Latin") << QStringLiteral("аррӏе.com") << true;
        QTest::newRow("Greek that reads as Latin") << QStringLiteral("ΤΟΥΟΤΑ.com") << true;
        QTest::newRow("Armenian that reads as Latin") << QStringLiteral("հօօք.com") << true;
        QTest::newRow("more Armenian that reads as Latin") << QStringLiteral("www.ցօօց.com") << true;
        QTest::newRow("Cherokee that reads as Latin") << QStringLiteral("ᏢᎪᎽᏢᎪᏞ.com") << true;
        QTest::newRow("Cherokee and digits") << QStringLiteral("ᏢᎪᎽ123.com") << true;
        QTest::newRow("Lisu that reads as Latin") << QStringLiteral("ꓑꓮꓬꓑꓮꓡ.com") << true;
        QTest::newRow("Latin with Armenian letters") << QStringLiteral("gօօgle.com") << true;
        QTest::newRow("Latin with a script g") << QStringLiteral("ɡoogle.com") << true;
        QTest::newRow("Latin with a dotless i") << QStringLiteral("www.ıbm.com") << true;
        QTest::newRow("a Latin ligature") << QStringLiteral("ﬁnance.example.com") << true;
        QTest::newRow("Armenian under an Armenian domain") << QStringLiteral("հօօք.հայ") << false;
        QTest::newRow("an Armenian name under .com") << QStringLiteral("օրինակ.com") << false;
        QTest::newRow("a Cyrillic name under .com") << QStringLiteral("пример.com") << false;
        QTest::newRow("a Cyrillic domain") << QStringLiteral("пример.рф") << false;
        QTest::newRow("a Greek name under .gr") << QStringLiteral("δοκιμή.gr") << false;
        QTest::newRow("Latin with an accent") << QStringLiteral("café.fr") << false;
        QTest::newRow("Latin with umlauts") << QStringLiteral("www.bücher.de") << false;
        QTest::newRow("Latin with umlauts under .com") << QStringLiteral("münchen.com") << false;
        QTest::newRow("Latin with a cedilla under .com") << QStringLiteral("façade.com") << false;
    }
    void aLabelThatReadsAsLatinInAnyScript()
    {
        QFETCH(QString, host);
        QFETCH(bool, passesForAnother);
        QCOMPARE(HostSpoofCheck::passesForAnother(host), passesForAnother);
    }

    // A label holding a character beyond those ICU recommends for identifiers (and the "-"
    // of a host) passes for another under any top-level domain: Latin small capitals drawn
    // as capitals, Coptic, a script "g", a compatibility letter. The letters of living
    // scripts, as written in either case or with their marks apart, do not.
    void aLabelOfCharactersIdentifiersNeverUse_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("passesForAnother");
        QTest::newRow("Latin small capitals") << QStringLiteral("ᴘᴀʏᴘᴀʟ.com") << true;
        QTest::newRow("more Latin small capitals") << QStringLiteral("ᴀᴘᴘʟᴇ.com") << true;
        QTest::newRow("small capitals with a small capital G") << QStringLiteral("ɢᴏᴏɢʟᴇ.com") << true;
        QTest::newRow("small capitals of another name") << QStringLiteral("www.ʙɪɴɢ.com") << true;
        QTest::newRow("Coptic") << QStringLiteral("ⲣⲁⲩⲣⲁⲗ.com") << true;
        QTest::newRow("a script g under a Cyrillic domain") << QStringLiteral("ɡoogle.рф") << true;
        QTest::newRow("small capitals under a Cyrillic domain") << QStringLiteral("ᴘᴀʏᴘᴀʟ.рф") << true;
        QTest::newRow("small capitals as the top-level domain") << QStringLiteral("пример.ᴘᴀʏ") << true;
        QTest::newRow("a Kelvin sign for a K") << QStringLiteral("\u212Aöln.de") << true;
        QTest::newRow("a German sharp s") << QStringLiteral("straße.de") << false;
        QTest::newRow("Polish letters") << QStringLiteral("łódź.pl") << false;
        QTest::newRow("Latin with umlauts") << QStringLiteral("münchen.de") << false;
        QTest::newRow("Cyrillic") << QStringLiteral("пример.рф") << false;
        QTest::newRow("Greek") << QStringLiteral("δοκιμή.gr") << false;
        QTest::newRow("Latin with an accent") << QStringLiteral("café.fr") << false;
        QTest::newRow("Armenian") << QStringLiteral("հայաստան.am") << false;
        QTest::newRow("Georgian") << QStringLiteral("საქართველო.ge") << false;
        QTest::newRow("a capital before a sharp s") << QStringLiteral("Straße.de") << false;
        QTest::newRow("Latin capitals with umlauts") << QStringLiteral("MÜNCHEN.de") << false;
        QTest::newRow("Greek capitals with an accent") << QStringLiteral("ΔΟΚΙΜΉ.gr") << false;
        QTest::newRow("Cyrillic capitals") << QStringLiteral("ПРИМЕР.РФ") << false;
        QTest::newRow("a mark apart from its letter") << QStringLiteral("mu\u0308nchen.de") << false;
        QTest::newRow("a hyphen and digits among accents") << QStringLiteral("bücher-24.de") << false;
    }
    void aLabelOfCharactersIdentifiersNeverUse()
    {
        QFETCH(QString, host);
        QFETCH(bool, passesForAnother);
        QCOMPARE(HostSpoofCheck::passesForAnother(host), passesForAnother);
    }

    // When ICU cannot make its checker (here its memory runs out), no host with a label in
    // other letters is linked, and ASCII hosts still are.
    void withoutAnIcuCheckerOnlyAsciiHostsAreLinked()
    {
        if (!qEnvironmentVariableIsSet(kNoCheckerChild)) {
            QProcessEnvironment environment;
            environment.insert(QLatin1String(kNoCheckerChild), QStringLiteral("1"));
            passesInChild("withoutAnIcuCheckerOnlyAsciiHostsAreLinked", environment);
            return;
        }
        UErrorCode status = U_ZERO_ERROR;
        u_setMemoryFunctions(nullptr, icuAlloc, icuRealloc, icuFree, &status);
        QVERIFY(U_SUCCESS(status));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^no spoof checker")));
        icuMemoryRunsOut = true;
        const bool firstPassesForAnother = HostSpoofCheck::passesForAnother(QStringLiteral("пример.рф"));
        icuMemoryRunsOut = false;
        QVERIFY(firstPassesForAnother);
        for (const QString &host : {QStringLiteral("münchen.de"), QStringLiteral("café.fr"),
                                    QStringLiteral("δοκιμή.gr"), QStringLiteral("пример.example.com")})
            QVERIFY2(HostSpoofCheck::passesForAnother(host), qPrintable(host));
        QVERIFY(!HostSpoofCheck::passesForAnother(QStringLiteral("pay.example.com")));
        QVERIFY(!HostSpoofCheck::passesForAnother(QStringLiteral("xn--e1afmkfd.xn--p1ai")));
        const QList<QUrl> links = MessagesCellTextView::linksInText(
            QStringLiteral("https://пример.рф/a http://münchen.de/karte https://pay.example.com/b https://xn--mnchen-3ya.de"));
        QCOMPARE(links, (QList<QUrl>{QUrl(QStringLiteral("https://pay.example.com/b")),
                                     QUrl(QStringLiteral("https://xn--mnchen-3ya.de"))}));
    }
};

REGISTER_TEST(HostSpoofCheckTest);
#include "HostSpoofCheckTest.moc"
