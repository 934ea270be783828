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
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>
#include <memory>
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
        if (qstrcmp(context.category, "platform.font") == 0)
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

private slots:
    void initTestCase()
    {
        if (!qEnvironmentVariableIsEmpty(kLaunchShotFile))
            captureLaunchFontLog();
        Screen::mainScreen(); // the launch: the phone font is installed from the cache folder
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
        const QString made = PhoneFont::cachedFace(source, QStringLiteral("Regular"), cache.path());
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
        const QString made = PhoneFont::cachedFace(source, QStringLiteral("Regular"), cache.path());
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

    // A launch whose cache holds a damaged face, a folder in a face's place or no face draws
    // the login's texts as a launch with an intact cache does, from a face made in memory; the
    // face is written for the next launch, or the log says once that it cannot be. Each launch
    // runs in a child of this test, with a cache folder of its own.
    void aLaunchDrawsAsAnIntactLaunchDoes_data()
    {
        QTest::addColumn<QString>("style");      // the face the cache lacks whole
        QTest::addColumn<QString>("damage");     // the login's "glyphs" changed in its glyph table, a "folder" in its place, "missing"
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
        const QString face = QDir(cache).filePath(QFileInfo(m_intactLaunch->faces.value(style)).fileName());
        if (damage == QLatin1String("glyphs")) {
            QVERIFY(FontFaceFiles::damageGlyphs(face, QStringLiteral("请输入密码登录")));
            QVERIFY(PhoneFont::isWholeFace(face));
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
