/*
 * Checks Pasteboard's setString and string against the system clipboard, which init seeds with
 * "before" so every test starts from known contents. Text should arrive exactly as written, a null
 * or empty write should report failure and keep the old text, and a cleared clipboard should read
 * back as a null string.
 */
#include "TestRegistry.h"

#include "platform/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

class PasteboardTest final : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { QGuiApplication::clipboard()->setText(QStringLiteral("before")); }

    void textReachesTheClipboardUnchanged()
    {
        const QString card = QStringLiteral("6217000011112222333");
        QVERIFY(Pasteboard::setString(card));
        QCOMPARE(QGuiApplication::clipboard()->text(), card);
        QCOMPARE(Pasteboard::string(), card);
        // Chinese text with tag-like markup must come back as the same plain characters, not as
        // interpreted markup.
        QVERIFY(Pasteboard::setString(QStringLiteral("李娜 <b>x</b>")));
        QCOMPARE(Pasteboard::string(), QStringLiteral("李娜 <b>x</b>"));
    }

    void nothingToPutKeepsWhatWasThere_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("null") << QString();
        QTest::newRow("empty") << QString(QLatin1String(""));
    }
    void nothingToPutKeepsWhatWasThere()
    {
        QFETCH(QString, text);
        // Both data rows, null and empty, are refused and the "before" text from init stays in
        // place.
        QVERIFY(!Pasteboard::setString(text));
        QCOMPARE(Pasteboard::string(), QStringLiteral("before"));
    }

    void anEmptyClipboardReadsNull()
    {
        QGuiApplication::clipboard()->clear();
        QVERIFY(Pasteboard::string().isNull());
    }
};

REGISTER_TEST(PasteboardTest);
#include "PasteboardTest.moc"
