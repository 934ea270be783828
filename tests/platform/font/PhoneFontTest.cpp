#include "FontFaceFiles.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/Label.h"
#include "platform/PhoneFont.h"
#include "platform/Screen.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QVBoxLayout>

#include <QtEndian>

#include <cmath>
#include <map>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>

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

// Set in a child run of the launch test: where the child saves what its launch drew.
constexpr char kLaunchShotFile[] = "MEMBER_CLIENT_TEST_LAUNCH_SHOT";
const char *const kFaceSources[][2] = {
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "Regular"},
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", "Bold"},
};

// What the font module logs in a child run, from its launch on.
QStringList &launchFontLog()
{
    static QStringList lines;
    return lines;
}

void captureLaunchFontLog()
{
    static QtMessageHandler passOn = nullptr;
    passOn = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
        if (qstrcmp(context.category, "client.platform.font") == 0)
            launchFontLog() << text;
        passOn(type, context, text);
    });
}

// The login's texts as the phone's labels draw them, in both faces.
QImage loginTextsShot()
{
    QWidget sheet;
    sheet.setAutoFillBackground(true);
    sheet.setPalette(QPalette(Qt::white));
    auto *layout = new QVBoxLayout(&sheet);
    for (const bool bold : {false, true}) {
        for (const QString &text : {QStringLiteral("请输入密码"), QStringLiteral("登录")}) {
            auto *label = new Label(text, &sheet);
            QFont font = appFont(17);
            font.setBold(bold);
            label->setFont(font);
            layout->addWidget(label);
        }
    }
    sheet.resize(200, 160);
    return sheet.grab().toImage();
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct LaunchSeen
{
    QImage shot;
    QStringList log;
};

// A launch of this program in a child whose cache folder lies in cacheHome: what it drew, and
// what it logged until the faces it made were written.
void launchIn(const QString &cacheHome, LaunchSeen &seen)
{
    QTemporaryDir out;
    const QString shot = out.filePath(QStringLiteral("shot.png"));
    QProcess child;
    QProcessEnvironment childEnv = QProcessEnvironment::systemEnvironment();
    childEnv.insert(QStringLiteral("XDG_CACHE_HOME"), cacheHome);
    childEnv.insert(QLatin1String(kLaunchShotFile), shot);
    child.setProcessEnvironment(childEnv);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("-class"), QStringLiteral("PhoneFontTest"),
                 QStringLiteral("aLaunchDrawsAsAnIntactLaunchDoes:") + QString::fromUtf8(QTest::currentDataTag())});
    QVERIFY(child.waitForFinished(120000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QVERIFY(seen.shot.load(shot));
    const QString log = QString::fromUtf8(fileBytes(shot + QStringLiteral(".log")));
    seen.log = log.isEmpty() ? QStringList() : log.split(QLatin1Char('\n'));
}


// The characters each Unicode subtable (platform 0, or 3 with encoding 1 or 10) of a font's
// character map maps to a glyph, by its format (4 or 12), read as the OpenType format has it;
// an empty map where a subtable does not lie within the table.
std::map<int, std::map<char32_t, quint32>> unicodeSubtables(const QByteArray &font)
{
    std::map<int, std::map<char32_t, quint32>> maps;
    const auto u16 = [](const QByteArray &d, qsizetype at) {
        return at + 2 <= d.size() ? qFromBigEndian<quint16>(d.constData() + at) : quint16(0);
    };
    const auto u32 = [](const QByteArray &d, qsizetype at) {
        return at + 4 <= d.size() ? qFromBigEndian<quint32>(d.constData() + at) : quint32(0);
    };
    const auto [cmapAt, cmapSize] = FontFaceFiles::detail::tableAt(font, "cmap");
    const QByteArray cmap = cmapAt < 0 ? QByteArray() : font.mid(cmapAt, cmapSize);
    for (int i = 0; i < u16(cmap, 2); ++i) {
        const int platform = u16(cmap, 4 + i * 8);
        const int encoding = u16(cmap, 4 + i * 8 + 2);
        if (platform != 0 && !(platform == 3 && (encoding == 1 || encoding == 10)))
            continue;
        const qsizetype at = u32(cmap, 4 + i * 8 + 4);
        const int format = u16(cmap, at);
        std::map<char32_t, quint32> &map = maps[format];
        if (format == 4) {
            const int segments = u16(cmap, at + 6) / 2;
            const qsizetype ends = at + 14;
            const qsizetype starts = ends + segments * 2 + 2;
            const qsizetype deltas = starts + segments * 2;
            const qsizetype offsets = deltas + segments * 2;
            for (int k = 0; k < segments; ++k) {
                const quint16 delta = u16(cmap, deltas + k * 2);
                const quint16 offset = u16(cmap, offsets + k * 2);
                for (char32_t c = u16(cmap, starts + k * 2); c <= u16(cmap, ends + k * 2) && c != 0xFFFF; ++c) {
                    quint16 glyph = quint16(c + delta);
                    if (offset != 0) {
                        glyph = u16(cmap, offsets + k * 2 + offset + (c - u16(cmap, starts + k * 2)) * 2);
                        glyph = glyph == 0 ? 0 : quint16(glyph + delta);
                    }
                    if (glyph != 0)
                        map[c] = glyph;
                }
            }
        } else if (format == 12) {
            for (quint32 g = 0; g < u32(cmap, at + 12); ++g) {
                const qsizetype group = at + 16 + qsizetype(g) * 12;
                for (char32_t c = u32(cmap, group); c <= u32(cmap, group + 4) && c <= 0x10FFFF; ++c)
                    map[c] = u32(cmap, group + 8) + (c - u32(cmap, group));
            }
        }
    }
    return maps;
}

// Bytes this process has read through read() and its kin so far (the kernel's count).
std::optional<qint64> bytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return std::nullopt;
}

// What reading the cache took: the face it gave and the bytes read on the way.
struct CacheRead
{
    QString face;
    qint64 bytesRead = 0;
};

CacheRead readCache(const QString &source, const QString &cacheDir)
{
    const std::optional<qint64> before = bytesReadSoFar();
    CacheRead read{PhoneFont::cachedFace(source, QStringLiteral("Regular"), cacheDir), 0};
    read.bytesRead = *bytesReadSoFar() - *before;
    return read;
}

// Sets the file's access and modification times to those given (to the nanosecond).
bool setFileTimes(const QString &path, const struct stat &times)
{
    const timespec both[2] = {times.st_atim, times.st_mtim};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), both, 0) == 0;
}
} // namespace

class PhoneFontTest final : public QObject
{
    Q_OBJECT
    // A cache folder with both faces made whole, and what a launch with it draws.
    struct IntactLaunch
    {
        QTemporaryDir home;
        QMap<QString, QString> faces; // by style
        QImage shot;
    };
    std::unique_ptr<IntactLaunch> m_intactLaunch;
    // The regular face made once from the installed font, for the tests that change a face
    // made before: each changes a copy in a cache folder of its own (a make takes most of a
    // second under the sanitizers).
    QTemporaryDir m_madeHome;
    QString m_madeRegular;

    // A copy of the made regular face in `cacheDir`, under the name the cache gives it; empty
    // when it cannot be made or copied.
    QString copyOfMadeRegularFace(const QString &cacheDir)
    {
        if (m_madeRegular.isEmpty())
            m_madeRegular = PhoneFont::cachedFace(QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"),
                                                  QStringLiteral("Regular"), m_madeHome.path());
        if (m_madeRegular.isEmpty())
            return QString();
        const QString copy = QDir(cacheDir).filePath(QFileInfo(m_madeRegular).fileName());
        return QFile::copy(m_madeRegular, copy) ? copy : QString();
    }

private slots:
    void initTestCase()
    {
        if (!qEnvironmentVariableIsEmpty(kLaunchShotFile))
            captureLaunchFontLog();
        Screen::mainScreen(); // the launch: the phone font is installed from the cache folder
        if (PhoneFont::family() != QLatin1String(PhoneFont::kFamily))
            QSKIP("the CJK font package is not installed");
    }

    // The suite keeps the faces it makes in its own cache folder in the build, beside its font
    // configuration, never in the user's cache.
    void theSuitesFacesAreKeptInTheBuild()
    {
        // This program lies in tests/platform/font of the build folder.
        const QString suiteCache = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../../cache")).absolutePath();
        QCOMPARE(QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)).absolutePath(), suiteCache);
        // On a clean build the launch made the faces in memory; the writer puts them there.
        std::optional<QStringList> written;
        PhoneFont::afterFacesWritten([&written](const QStringList &faces) { written = faces; });
        QTRY_VERIFY_WITH_TIMEOUT(written.has_value(), 60000);
        const QStringList faces = QDir(suiteCache + QStringLiteral("/phone-font")).entryList({QStringLiteral("*.otf")});
        QCOMPARE(faces.size(), 2);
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
        const QString made = copyOfMadeRegularFace(cache.path());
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

    // Bytes changed inside a table leave the layout whole; every table is read against its
    // checksum before the copy is taken, and the face is made again.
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
        const QString made = copyOfMadeRegularFace(cache.path());
        QVERIFY(!made.isEmpty());
        QVERIFY(PhoneFont::hasIntactTables(made));
        const QByteArray whole = fileBytes(made);
        QVERIFY(FontFaceFiles::damageTable(made, table, at, length));
        QVERIFY(PhoneFont::isWholeFace(made));
        QVERIFY(!PhoneFont::hasIntactTables(made));

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("does not match the checksums")));
        QCOMPARE(PhoneFont::cachedFace(source, QStringLiteral("Regular"), cache.path()), made);
        QVERIFY(fileBytes(made) == whole);
        QVERIFY(FontFaceFiles::drawsEveryCharacter(QRawFont(made, 16), QStringLiteral("请输入密码登录")));
    }

    // A folder in a face's place is removed (a link to one is removed, never followed) and
    // the face written there.
    void aFolderInAFacesPlaceIsRemoved_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("an empty folder") << QStringLiteral("empty");
        QTest::newRow("a folder holding files and folders") << QStringLiteral("full");
        QTest::newRow("a link to a folder") << QStringLiteral("link");
    }
    void aFolderInAFacesPlaceIsRemoved()
    {
        QFETCH(QString, kind);
        const QString source = QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
        if (!QFileInfo::exists(source))
            QSKIP("the CJK font package is not installed");
        QTemporaryDir cache;
        const QString made = copyOfMadeRegularFace(cache.path());
        QVERIFY(!made.isEmpty());
        const QByteArray whole = fileBytes(made);
        QVERIFY(QFile::remove(made));
        QTemporaryDir elsewhere;
        const QString kept = elsewhere.filePath(QStringLiteral("kept"));
        QFile keptFile(kept);
        QVERIFY(keptFile.open(QIODevice::WriteOnly));
        keptFile.close();
        if (kind == QLatin1String("link")) {
            QVERIFY(QFile::link(elsewhere.path(), made));
        } else {
            QVERIFY(QDir().mkpath(made));
            if (kind == QLatin1String("full")) {
                QVERIFY(QDir().mkpath(made + QStringLiteral("/inner/deeper")));
                QVERIFY(QFile::copy(kept, made + QStringLiteral("/inner/a-file")));
                QVERIFY(QFile::link(elsewhere.path(), made + QStringLiteral("/inner/a-link")));
            }
        }

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is a folder; it is made again$")));
        QCOMPARE(PhoneFont::cachedFace(source, QStringLiteral("Regular"), cache.path()), made);
        QVERIFY(QFileInfo(made).isFile() && !QFileInfo(made).isSymLink());
        QVERIFY(fileBytes(made) == whole);
        QVERIFY(QFileInfo::exists(kept)); // nothing behind a link was touched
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
        QTest::failOnWarning(QRegularExpression(QStringLiteral("face")));
        QCOMPARE(PhoneFont::cachedFace(source, QStringLiteral("Regular"), cache.path()), made);
        QCOMPARE(QFileInfo(made).lastModified(), written);
    }

    // The format 4 subtable that the face is written with (read by programs that do not read
    // format 12) maps every character below U+FFFF to the glyph that format 12 maps it to.
    void format4AgreesWithFormat12_data()
    {
        QTest::addColumn<QString>("source");
        for (const auto &[path, style] : kFaceSources)
            QTest::newRow(style) << QString::fromLatin1(path);
    }
    void format4AgreesWithFormat12()
    {
        QFETCH(QString, source);
        QFile file(source);
        if (!file.open(QIODevice::ReadOnly))
            QSKIP("the CJK font package is not installed");
        const QByteArray face = PhoneFont::withPhoneMetrics(file.readAll(), QStringLiteral("X"), QStringLiteral("Regular"));
        const auto maps = unicodeSubtables(face);
        QVERIFY(maps.count(4) && maps.count(12));
        const std::map<char32_t, quint32> &format4 = maps.at(4);
        std::map<char32_t, quint32> format12Below;
        for (const auto &[c, glyph] : maps.at(12)) {
            if (c < 0xFFFF)
                format12Below.emplace(c, glyph);
        }
        QVERIFY(format4.size() > 40000);
        QCOMPARE(format4.size(), format12Below.size());
        for (const auto &[c, glyph] : format12Below) {
            const auto at = format4.find(c);
            QVERIFY2(at != format4.end() && at->second == glyph,
                     qPrintable(QStringLiteral("U+%1: format 12 glyph %2, format 4 glyph %3")
                                    .arg(quint32(c), 4, 16, QLatin1Char('0'))
                                    .arg(glyph)
                                    .arg(at == format4.end() ? -1 : qint64(at->second))));
        }
        // The format characters are among them.
        for (const char32_t c : {0x200B, 0x202E, 0x2060, 0x2069, 0xFEFF})
            QVERIFY(format4.count(c) && format4.at(c) != 0);
    }

    // A face is read whole once, when it is written or first found; after that only a face
    // whose file shows another device, inode, size, modification or change time than it had
    // then is read whole again before it is drawn: never one damaged, and an intact one is
    // recorded anew. The record itself may be lost, garbled or replaced.
    void aFaceChangedSinceItWasCheckedIsReadWhole_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("logged"); // what the read logs, matched whole; empty: nothing
        const QString intact = QStringLiteral("^the cached face .* is not as it was last checked; read whole, it is intact$");
        const QString checksums = QStringLiteral("^the cached face .* does not match the checksums it was written with; it is made again$");
        QTest::newRow("unchanged") << QStringLiteral("none") << QString();
        QTest::newRow("its times changed, its bytes not") << QStringLiteral("touched") << intact;
        QTest::newRow("bytes changed in place, size and times set back") << QStringLiteral("bytes") << checksums;
        QTest::newRow("cut short") << QStringLiteral("cut")
                                   << QStringLiteral("^the cached face .* is damaged; it is made again$");
        QTest::newRow("replaced by a copy of itself") << QStringLiteral("copy") << intact;
        QTest::newRow("replaced by a damaged copy of the same size and times") << QStringLiteral("damaged copy") << checksums;
        QTest::newRow("a folder in its place") << QStringLiteral("folder")
                                               << QStringLiteral("^the cached face .* is a folder; it is made again$");
        QTest::newRow("the record garbled") << QStringLiteral("record garbled") << intact;
        QTest::newRow("the record gone") << QStringLiteral("record gone") << intact;
        QTest::newRow("a link in the record's place") << QStringLiteral("record link") << intact;
        QTest::newRow("a folder in the record's place") << QStringLiteral("record folder") << intact;
    }
    void aFaceChangedSinceItWasCheckedIsReadWhole()
    {
        QFETCH(QString, change);
        QFETCH(QString, logged);
        const QString source = QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
        if (!QFileInfo::exists(source))
            QSKIP("the CJK font package is not installed");
        if (!bytesReadSoFar())
            QSKIP("this system does not count the bytes a process reads");
        QTemporaryDir cache;
        const QString face = copyOfMadeRegularFace(cache.path());
        QVERIFY(!face.isEmpty());
        // Found, read whole and recorded, as a launch does (the launch test sees a face just
        // written recorded too): what changes below changed since.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("is not as it was last checked; read whole, it is intact$")));
        QCOMPARE(PhoneFont::cachedFace(source, QStringLiteral("Regular"), cache.path()), face);
        const QByteArray whole = fileBytes(face);
        const QString record = cache.filePath(QStringLiteral(".checked-faces"));
        QVERIFY(QFileInfo(record).isFile());
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));

        // As recorded: drawn without being read whole (a face is some 16 MB).
        const qint64 wholeSize = whole.size();
        CacheRead read = readCache(source, cache.path());
        QCOMPARE(read.face, face);
        QVERIFY2(read.bytesRead < wholeSize / 16, qPrintable(QString::number(read.bytesRead)));

        struct stat before{};
        QCOMPARE(::stat(QFile::encodeName(face).constData(), &before), 0);
        QTemporaryDir elsewhere;
        const QString kept = elsewhere.filePath(QStringLiteral("kept"));
        QFile keptFile(kept);
        QVERIFY(keptFile.open(QIODevice::WriteOnly) && keptFile.write("kept") == 4);
        keptFile.close();
        QFile file(face);
        if (change == QLatin1String("touched")) {
            struct stat later = before;
            later.st_mtim.tv_sec += 60;
            QVERIFY(setFileTimes(face, later));
        } else if (change == QLatin1String("bytes")) {
            QVERIFY(FontFaceFiles::damageTable(face, "CFF ", 0.5, 64));
            QVERIFY(setFileTimes(face, before));
            QCOMPARE(QFileInfo(face).size(), wholeSize);
        } else if (change == QLatin1String("cut")) {
            QVERIFY(file.resize(wholeSize - 4096));
        } else if (change == QLatin1String("copy") || change == QLatin1String("damaged copy")) {
            const QString copy = cache.filePath(QStringLiteral("copy"));
            QVERIFY(QFile::copy(face, copy));
            if (change == QLatin1String("damaged copy"))
                QVERIFY(FontFaceFiles::damageTable(copy, "CFF ", 0.25, 64));
            QVERIFY(setFileTimes(copy, before));
            QCOMPARE(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(face).constData()), 0);
        } else if (change == QLatin1String("folder")) {
            QVERIFY(QFile::remove(face));
            QVERIFY(QDir().mkpath(face + QStringLiteral("/inner")));
        } else if (change == QLatin1String("record garbled")) {
            QByteArray text = fileBytes(record);
            text[text.indexOf('\t') + 1] = text[text.indexOf('\t') + 1] == '1' ? '2' : '1';
            QFile recordFile(record);
            QVERIFY(recordFile.open(QIODevice::WriteOnly) && recordFile.write(text) == text.size());
        } else if (change == QLatin1String("record gone")) {
            QVERIFY(QFile::remove(record));
        } else if (change == QLatin1String("record link")) {
            QVERIFY(QFile::remove(record));
            QVERIFY(QFile::link(kept, record));
        } else if (change == QLatin1String("record folder")) {
            QVERIFY(QFile::remove(record));
            QVERIFY(QDir().mkpath(record + QStringLiteral("/inner")));
        }

        if (!logged.isEmpty())
            QTest::ignoreMessage(logged.contains(QLatin1String("intact")) ? QtInfoMsg : QtWarningMsg,
                                 QRegularExpression(logged));
        read = readCache(source, cache.path());
        QCOMPARE(read.face, face);
        if (change == QLatin1String("none"))
            QVERIFY2(read.bytesRead < wholeSize / 16, qPrintable(QString::number(read.bytesRead)));
        else
            QVERIFY2(read.bytesRead >= wholeSize, qPrintable(QString::number(read.bytesRead)));
        QVERIFY(fileBytes(face) == whole);
        QVERIFY(QFileInfo(record).isFile() && !QFileInfo(record).isSymLink());
        QCOMPARE(fileBytes(kept), QByteArray("kept")); // nothing behind a link was touched

        // Recorded as it is now: the next read does not read it whole.
        read = readCache(source, cache.path());
        QCOMPARE(read.face, face);
        QVERIFY2(read.bytesRead < wholeSize / 16, qPrintable(QString::number(read.bytesRead)));
    }

    // A record that cannot be written leaves the face drawn and is said once per launch.
    void aRecordThatCannotBeWrittenIsLogged()
    {
        const QString source = QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
        if (!QFileInfo::exists(source))
            QSKIP("the CJK font package is not installed");
        QTemporaryDir home;
        const QString cache = home.filePath(QStringLiteral("phone-font"));
        const QString face = PhoneFont::cachedFace(source, QStringLiteral("Regular"), cache);
        QVERIFY(!face.isEmpty());
        QVERIFY(QFile::remove(QDir(cache).filePath(QStringLiteral(".checked-faces"))));
        FontFaceFiles::ReadOnlyFolder locked(cache);
        if (!locked.isReadOnly())
            QSKIP("this machine cannot make a folder read-only to this process");
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("is not as it was last checked; read whole, it is intact$")));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^the record of checked faces .*/\\.checked-faces cannot be "
                                                               "written \\(.+\\); faces it lacks are read whole at every launch$")));
        QCOMPARE(PhoneFont::cachedFace(source, QStringLiteral("Regular"), cache), face);
    }

    // A launch whose cache holds a damaged face, a folder in a face's place or no face draws
    // the login's texts as a launch with an intact cache does, from a face made in memory; the
    // face is written for the next launch, or the log says once that it cannot be. Each launch
    // runs in a child of this test, with a cache folder of its own.
    void aLaunchDrawsAsAnIntactLaunchDoes_data()
    {
        QTest::addColumn<QString>("style");      // the face the cache lacks whole
        QTest::addColumn<QString>("damage");     // the login's "glyphs" changed in its glyph table (with the file's "times kept"), a "folder" in its place, "missing"
        QTest::addColumn<bool>("readOnly");      // the cache folder is read-only
        QTest::addColumn<QStringList>("logged"); // the font log's lines, each matching its pattern
        const QString checksums = QStringLiteral("^the cached face .*-%1-.* does not match the checksums it was "
                                                 "written with; it is made again$");
        const QString folder = QStringLiteral("^the cached face .*-%1-.* is a folder; it is made again$");
        const QString unwritten = QStringLiteral("^the face .*-%1-.* cannot be written \\(.+\\); this launch draws it from memory$");
        const QString regular = QStringLiteral("Regular");
        const QString bold = QStringLiteral("Bold");
        QTest::newRow("regular face damaged inside its glyph table")
            << regular << QStringLiteral("glyphs") << false << QStringList{checksums.arg(regular)};
        QTest::newRow("bold face damaged inside its glyph table")
            << bold << QStringLiteral("glyphs") << false << QStringList{checksums.arg(bold)};
        QTest::newRow("bold face damaged inside its glyph table, its size and times kept")
            << bold << QStringLiteral("glyphs, times kept") << false << QStringList{checksums.arg(bold)};
        QTest::newRow("a folder in the regular face's place")
            << regular << QStringLiteral("folder") << false << QStringList{folder.arg(regular)};
        QTest::newRow("read-only cache, regular face damaged inside its glyph table")
            << regular << QStringLiteral("glyphs") << true << QStringList{checksums.arg(regular), unwritten.arg(regular)};
        QTest::newRow("read-only cache, a folder in the bold face's place")
            << bold << QStringLiteral("folder") << true << QStringList{folder.arg(bold), unwritten.arg(bold)};
        QTest::newRow("read-only cache without the regular face")
            << regular << QStringLiteral("missing") << true << QStringList{unwritten.arg(regular)};
    }
    void aLaunchDrawsAsAnIntactLaunchDoes()
    {
        QFETCH(QString, style);
        QFETCH(QString, damage);
        QFETCH(bool, readOnly);
        QFETCH(QStringList, logged);
        const QString shotFile = qEnvironmentVariable(kLaunchShotFile);
        if (!shotFile.isEmpty()) {
            // The child: the launch has installed the font; what it draws, then what it logs
            // until the faces it made are written.
            QVERIFY(loginTextsShot().save(shotFile));
            std::optional<QStringList> written;
            PhoneFont::afterFacesWritten([&written](const QStringList &faces) { written = faces; });
            QTRY_VERIFY_WITH_TIMEOUT(written.has_value(), 60000);
            QFile log(shotFile + QStringLiteral(".log"));
            QVERIFY(log.open(QIODevice::WriteOnly));
            log.write(launchFontLog().join(QLatin1Char('\n')).toUtf8());
            return;
        }
        for (const auto &[path, faceStyle] : kFaceSources) {
            if (!QFileInfo::exists(QString::fromLatin1(path)))
                QSKIP("the CJK font package is not installed");
        }
        if (!m_intactLaunch) {
            auto intact = std::make_unique<IntactLaunch>();
            for (const auto &[path, faceStyle] : kFaceSources) {
                intact->faces[QString::fromLatin1(faceStyle)] = PhoneFont::cachedFace(
                    QString::fromLatin1(path), QString::fromLatin1(faceStyle), intact->home.filePath(QStringLiteral("phone-font")));
                QVERIFY(!intact->faces[QString::fromLatin1(faceStyle)].isEmpty());
            }
            LaunchSeen seen;
            launchIn(intact->home.path(), seen);
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(seen.log, QStringList());
            QVERIFY(FontFaceFiles::drawsEveryCharacter(QRawFont(intact->faces[style], 16), QStringLiteral("请输入密码登录")));
            intact->shot = seen.shot;
            m_intactLaunch = std::move(intact);
        }

        QTemporaryDir home;
        const QString cache = home.filePath(QStringLiteral("phone-font"));
        QVERIFY(QDir().mkpath(cache));
        for (const QString &intactFace : std::as_const(m_intactLaunch->faces))
            QVERIFY(QFile::copy(intactFace, QDir(cache).filePath(QFileInfo(intactFace).fileName())));
        // Read whole and recorded, as a launch does: the damage below is what changed since.
        for (const auto &[path, faceStyle] : kFaceSources)
            QVERIFY(!PhoneFont::cachedFace(QString::fromLatin1(path), QString::fromLatin1(faceStyle), cache).isEmpty());
        const QString face = QDir(cache).filePath(QFileInfo(m_intactLaunch->faces.value(style)).fileName());
        if (damage.startsWith(QLatin1String("glyphs"))) {
            struct stat before{};
            QCOMPARE(::stat(QFile::encodeName(face).constData(), &before), 0);
            QVERIFY(FontFaceFiles::damageGlyphs(face, QStringLiteral("请输入密码登录")));
            QVERIFY(PhoneFont::isWholeFace(face));
            if (damage == QLatin1String("glyphs, times kept"))
                QVERIFY(setFileTimes(face, before));
        } else {
            QVERIFY(QFile::remove(face));
            if (damage == QLatin1String("folder"))
                QVERIFY(QDir().mkpath(face + QStringLiteral("/inner")));
        }
        const QByteArray damaged = fileBytes(face);
        std::optional<FontFaceFiles::ReadOnlyFolder> locked;
        if (readOnly) {
            locked.emplace(cache);
            if (!locked->isReadOnly())
                QSKIP("this machine cannot make a folder read-only to this process");
        }

        LaunchSeen seen;
        launchIn(home.path(), seen);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(seen.shot, m_intactLaunch->shot);
        QCOMPARE(seen.log.size(), logged.size());
        for (qsizetype i = 0; i < logged.size(); ++i)
            QVERIFY2(QRegularExpression(logged.at(i)).match(seen.log.at(i)).hasMatch(), qPrintable(seen.log.at(i)));

        if (readOnly) {
            // Nothing changed in the cache: the next launch does the same.
            QCOMPARE(QFileInfo(face).isDir(), damage == QLatin1String("folder"));
            QVERIFY(fileBytes(face) == damaged);
            return;
        }
        // Written for the next launch, which takes the cache as it is and logs nothing.
        QVERIFY(fileBytes(face) == fileBytes(m_intactLaunch->faces.value(style)));
        LaunchSeen next;
        launchIn(home.path(), next);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(next.log, QStringList());
        QCOMPARE(next.shot, m_intactLaunch->shot);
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
