#include "TestRegistry.h"

#include "platform/HostSpoofCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unicode/utypes.h>

namespace {
constexpr const char *kOtherIcuDataChild = "HOST_SPOOF_CHECK_OTHER_ICU_DATA";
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
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ICU_DATA"), data.path());
        environment.insert(QLatin1String(kOtherIcuDataChild), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("-class"), QStringLiteral("HostSpoofCheckTest"), QStringLiteral("judgedByIcusOwnData")});
        QVERIFY(child.waitForFinished(120000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }
};

REGISTER_TEST(HostSpoofCheckTest);
#include "HostSpoofCheckTest.moc"
