#include "TestRegistry.h"

#include "platform/Dialer.h"

#include <QTest>

class DialerTest final : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { Dialer::setOpener({}); }

    void dialTelephone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("dialled"); // "" when nothing may be opened
        QTest::newRow("plain") << QStringLiteral("13812345678") << QStringLiteral("tel:13812345678");
        QTest::newRow("grouped with country code") << QStringLiteral("+86 138-1234-5678")
                                                   << QStringLiteral("tel:+8613812345678");
        QTest::newRow("plus after a blank") << QStringLiteral("  +1 (555) 010") << QStringLiteral("tel:+1555010");
        QTest::newRow("second plus dropped") << QStringLiteral("+86+138") << QStringLiteral("tel:+86138");
        QTest::newRow("plus inside dropped") << QStringLiteral("138+1234") << QStringLiteral("tel:1381234");
        QTest::newRow("scheme and path stripped") << QStringLiteral("1;//evil.example/x?y=2")
                                                  << QStringLiteral("tel:12");
        QTest::newRow("empty") << QString(QLatin1String("")) << QString();
        QTest::newRow("null") << QString() << QString();
        QTest::newRow("letters only") << QStringLiteral("abc") << QString();
        QTest::newRow("plus alone") << QStringLiteral("+") << QString();
        QTest::newRow("other digits refused") << QStringLiteral("١٢٣") << QString();
    }
    void dialTelephone()
    {
        QFETCH(QString, text);
        QFETCH(QString, dialled);
        QList<QUrl> opened;
        Dialer::setOpener([&opened](const QUrl &url) {
            opened << url;
            return true;
        });
        QCOMPARE(Dialer::dialTelephone(text), !dialled.isEmpty());
        if (dialled.isEmpty()) {
            QVERIFY(opened.isEmpty());
        } else {
            QCOMPARE(opened.size(), 1);
            QCOMPARE(opened.first().toString(), dialled);
        }
    }

    void openerRefusalIsReported()
    {
        Dialer::setOpener([](const QUrl &) { return false; });
        QVERIFY(!Dialer::dialTelephone(QStringLiteral("10086")));
    }
};

REGISTER_TEST(DialerTest);
#include "DialerTest.moc"
