#include "FontFaceFiles.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/PhoneFont.h"
#include "platform/Screen.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QLabel>
#include <QPainter>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

#include <cmath>
#include <optional>

namespace {

QFont appFont(int pixelSize)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    return font;
}

// The families that actually draw the text's glyphs, fallbacks included.
QStringList drawingFamilies(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QString family = run.rawFont().familyName();
        if (!families.contains(family))
            families << family;
    }
    return families;
}

double oneLineHeight(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    double height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(10000);
        height += line.height();
    }
    layout.endLayout();
    return height;
}

} // namespace

class PhoneFontTest final : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Screen::mainScreen();
        if (PhoneFont::family() != QLatin1String(PhoneFont::kFamily))
            QSKIP("the CJK font package is not installed");
    }

    void oneFamilyDrawsLatinAndChinese_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bold");
        QTest::newRow("code beside Chinese") << QStringLiteral("编号 A10086") << false;
        QTest::newRow("digits and punctuation") << QStringLiteral("金额：1,234.50 元") << false;
        QTest::newRow("bold") << QStringLiteral("推荐人 Zhang 138") << true;
    }
    void oneFamilyDrawsLatinAndChinese()
    {
        QFETCH(QString, text);
        QFETCH(bool, bold);
        QFont font = appFont(14);
        font.setBold(bold);
        QCOMPARE(drawingFamilies(text, font), QStringList{QLatin1String(PhoneFont::kFamily)});
        QCOMPARE(QFontInfo(font).bold(), bold);
    }

    // One line of 14 px text is about 17 high, as on the phone (1.2 em), whatever its script.
    void oneLineHasThePhonesHeight_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("Latin 14") << QStringLiteral("A10086") << 14;
        QTest::newRow("Chinese 14") << QStringLiteral("个人信息") << 14;
        QTest::newRow("mixed 14") << QStringLiteral("邀请码 A10086") << 14;
        QTest::newRow("mixed 17") << QStringLiteral("邀请码 A10086") << 17;
    }
    void oneLineHasThePhonesHeight()
    {
        QFETCH(QString, text);
        QFETCH(int, pixelSize);
        // A laid-out line is whole pixels high.
        QCOMPARE(oneLineHeight(text, appFont(pixelSize)), std::ceil(1.2 * pixelSize));
        const QFontMetricsF metrics(appFont(pixelSize));
        QVERIFY2(qAbs(metrics.height() - 1.2 * pixelSize) < 0.05, qPrintable(QString::number(metrics.height())));
        QCOMPARE(metrics.leading(), 0.0);
    }

    // The tighter line still holds the ink of what the screens show: letters with their
    // descenders, digits, codes' punctuation, ideographs and their punctuation.
    void inkStaysInsideTheLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("capitals") << QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        QTest::newRow("small letters") << QStringLiteral("abcdefghijklmnopqrstuvwxyz");
        QTest::newRow("digits and code punctuation") << QStringLiteral("0123456789@.-_()/:,#%+*¥$");
        QTest::newRow("ideographs") << QStringLiteral("鬱龘國嚴");
        QTest::newRow("full-width punctuation") << QStringLiteral("（【“，。”】）");
    }
    void inkStaysInsideTheLine()
    {
        QFETCH(QString, text);
        for (bool bold : {false, true}) {
            QFont font = appFont(200);
            font.setBold(bold);
            const QFontMetricsF metrics(font);
            const QRectF ink = metrics.tightBoundingRect(text);
            // One pixel of the 200 px em for the rounding of the ink's box.
            QVERIFY2(ink.top() >= -metrics.ascent() - 1 && ink.bottom() <= metrics.descent() + 1,
                     qPrintable(QStringLiteral("ink %1..%2, line %3..%4")
                                    .arg(ink.top())
                                    .arg(ink.bottom())
                                    .arg(-metrics.ascent())
                                    .arg(metrics.descent())));
        }
    }

    // The format characters steer direction, joining and breaks and draw nothing: the face has
    // an empty glyph of no width for each, so no other font is pulled into the line for them.
    void formatCharactersAreTheFacesOwn_data()
    {
        QTest::addColumn<QChar>("character");
        const std::pair<char16_t, char16_t> ranges[] = {
            {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x2064}, {0x2066, 0x2069}, {0xFEFF, 0xFEFF}};
        for (const auto &[first, last] : ranges) {
            for (char16_t c = first; c <= last; ++c)
                QTest::addRow("U+%04X", unsigned(c)) << QChar(c);
        }
    }
    void formatCharactersAreTheFacesOwn()
    {
        QFETCH(QChar, character);
        for (bool bold : {false, true}) {
            QFont font = appFont(14);
            font.setBold(bold);
            const QString text = QStringLiteral("张三") + character + QStringLiteral("(A10021)") + character;
            QCOMPARE(drawingFamilies(text, font), QStringList{QLatin1String(PhoneFont::kFamily)});
            const QRawFont raw = QRawFont::fromFont(font);
            QVERIFY(raw.supportsCharacter(character));
            const QList<quint32> glyphs = raw.glyphIndexesForString(QString(character));
            QCOMPARE(glyphs.size(), 1);
            QVERIFY(raw.pathForGlyph(glyphs.first()).isEmpty());
            QCOMPARE(raw.advancesForGlyphIndexes(glyphs).first(), QPointF());
            // The text is as wide as without the character.
            const QFontMetricsF metrics(font);
            QCOMPARE(metrics.horizontalAdvance(text), metrics.horizontalAdvance(QStringLiteral("张三(A10021)")));
        }
    }

    void aDamagedCachedFaceIsMadeAgain_data()
    {
        QTest::addColumn<qint64>("cutTo"); // negative: that many bytes added instead
        QTest::newRow("cut in half") << qint64(-2);
        QTest::newRow("one byte short") << qint64(-1);
        QTest::newRow("only the directory's start") << qint64(20);
        QTest::newRow("empty") << qint64(0);
        QTest::newRow("bytes added") << qint64(-3);
    }
    void aDamagedCachedFaceIsMadeAgain()
    {
        QFETCH(qint64, cutTo);
        const QString source = QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
        if (!QFileInfo::exists(source))
            QSKIP("the CJK font package is not installed");
        QTemporaryDir cache;
        const QString made = PhoneFont::cachedFace(source, QStringLiteral("Regular"), cache.path());
        QVERIFY(!made.isEmpty());
        QVERIFY(PhoneFont::isWholeFace(made));
        QFile file(made);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray whole = file.readAll();
        if (cutTo == -3)
            file.write("tail");
        else
            file.resize(cutTo == -2 ? whole.size() / 2 : cutTo == -1 ? whole.size() - 1 : cutTo);
        file.close();
        QVERIFY(!PhoneFont::isWholeFace(made));

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is damaged; it is made again")));
        QCOMPARE(PhoneFont::cachedFace(source, QStringLiteral("Regular"), cache.path()), made);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == whole);
        QCOMPARE(QRawFont(made, 16).familyName(), QLatin1String(PhoneFont::kFamily));
    }

    // Bytes changed inside a table leave the layout whole, so a launch takes the copy; the
    // check after it reads every table against its checksum and makes the face again.
    void aFaceDamagedInsideItsTablesIsMadeAgain_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<double>("at");  // where in the table, as a share of its length
        QTest::addColumn<int>("length"); // bytes changed
        QTest::newRow("random bytes inside the glyph table") << QByteArray("CFF ") << 0.5 << 4096;
        QTest::newRow("the glyph table's last byte") << QByteArray("CFF ") << 1.0 << 1;
        QTest::newRow("a byte of the names") << QByteArray("name") << 0.5 << 1;
        QTest::newRow("the line metrics") << QByteArray("hhea") << 0.0 << 2;
    }
    void aFaceDamagedInsideItsTablesIsMadeAgain()
    {
        QFETCH(QByteArray, table);
        QFETCH(double, at);
        QFETCH(int, length);
        const QString source = QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
        if (!QFileInfo::exists(source))
            QSKIP("the CJK font package is not installed");
        QTemporaryDir cache;
        const QString made = PhoneFont::cachedFace(source, QStringLiteral("Regular"), cache.path());
        QVERIFY(!made.isEmpty());
        QVERIFY(PhoneFont::hasIntactTables(made));
        QFile file(made);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray whole = file.readAll();
        file.close();
        QVERIFY(FontFaceFiles::damageTable(made, table, at, length));

        QVERIFY(PhoneFont::isWholeFace(made));
        QVERIFY(!PhoneFont::hasIntactTables(made));
        // The launch reads the directory only and keeps the copy.
        QCOMPARE(PhoneFont::cachedFace(source, QStringLiteral("Regular"), cache.path()), made);
        QVERIFY(!PhoneFont::hasIntactTables(made));

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("does not match the checksums")));
        std::optional<bool> remade;
        PhoneFont::checkCachedFace(source, QStringLiteral("Regular"), cache.path(), [&remade](bool r) { remade = r; });
        QVERIFY(!remade); // on later turns of the event loop, never at once
        QTRY_VERIFY_WITH_TIMEOUT(remade.has_value(), 30000);
        QVERIFY(*remade);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == whole);
        QVERIFY(FontFaceFiles::drawsEveryCharacter(QRawFont(made, 16), QStringLiteral("请输入密码登录")));
    }

    void anIntactFaceIsLeftAsItIs()
    {
        const QString source = QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
        if (!QFileInfo::exists(source))
            QSKIP("the CJK font package is not installed");
        QTemporaryDir cache;
        const QString made = PhoneFont::cachedFace(source, QStringLiteral("Regular"), cache.path());
        QVERIFY(!made.isEmpty());
        const QDateTime written = QFileInfo(made).lastModified();
        QTest::failOnWarning(QRegularExpression(QStringLiteral("cached face")));
        std::optional<bool> remade;
        PhoneFont::checkCachedFace(source, QStringLiteral("Regular"), cache.path(), [&remade](bool r) { remade = r; });
        QTRY_VERIFY_WITH_TIMEOUT(remade.has_value(), 30000);
        QVERIFY(!*remade);
        QCOMPARE(QFileInfo(made).lastModified(), written);
    }

    void badFontDataGivesNothing_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("short") << QByteArray("OTTO\0\x01", 6);
        QByteArray table(12 + 16, '\0');
        table[0] = 'O', table[1] = 'T', table[2] = 'T', table[3] = 'O', table[5] = 1;
        table.replace(12, 4, "hhea");
        table[12 + 8] = '\x7f'; // the table lies far beyond the file
        QTest::newRow("table out of the file") << table;
        QByteArray collection("ttcf\0\x01\0\0\0\0\0\x09", 12);
        QTest::newRow("collection of missing faces") << collection;
    }
    void badFontDataGivesNothing()
    {
        QFETCH(QByteArray, data);
        QVERIFY(PhoneFont::withPhoneMetrics(data, QStringLiteral("X"), QStringLiteral("Regular")).isEmpty());
    }
};

REGISTER_TEST(PhoneFontTest);
#include "PhoneFontTest.moc"
