/*
 * Tests the KXString text helpers with Qt Test's data-driven slots: each *_data slot builds named
 * rows, and the slot of the same name fetches them and compares the helper's result. The rows
 * cover flattening text to one line and wrapping it in directional isolate marks. They also check
 * how a name isolated beside a code lays out, both through Label line breaking and by comparing
 * strips of rendered pixels. Further rows cover phone and bank-card grouping, format checks, URL
 * resolution against a configured base, and text measurement. The pixel comparisons rely on
 * wholePixelFont, so that a text drawn at a measured offset matches the same text drawn at zero,
 * and they share the inkTop and renderedLabel helpers.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "extensions/KXString.h"
#include "network/AppConfig.h"
#include "platform/Label.h"
#include "platform/PhoneFont.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QTest>
#include <QTextLayout>

#include <cmath>

namespace {
// The first-strong-isolate and pop-directional-isolate characters of Unicode bidi. The expected
// isolated() results are built from them, FSI before the text and PDI after it.
const QChar kFsi(0x2068);
const QChar kPdi(0x2069);

// The phone's system font, as the rows use it, with hinted whole-pixel glyph positions (no
// kerning: its pairs move glyphs by fractions): a text drawn at a measured offset is the same picture.
QFont wholePixelFont()
{
    QFont font = KXString::systemFontOfSize(15);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setKerning(false);
    return font;
}

// The first line of the picture that is not all white; -1 when there is none.
int inkTop(const QImage &image)
{
    // Scans top to bottom and left to right, so the first non-white pixel met lies on the topmost
    // inked row. A glyph whose highest pixel is at y 7 gives 7, wherever it is across the row.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return y;
        }
    }
    return -1;
}

// Renders text left and top aligned in a Label of the given width and 40 pixels high, using
// wholePixelFont. Strips of two such pictures can then be compared pixel for pixel, and an empty
// text gives the blank reference.
QImage renderedLabel(const QString &text, int width)
{
    Label label(text);
    label.setFont(wholePixelFont());
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label.resize(width, 40);
    QImage image(label.size(), QImage::Format_ARGB32);
    // The white fill is what inkTop treats as empty and what a blank render compares against.
    image.fill(Qt::white);
    label.render(&image);
    return image;
}
} // namespace

class KXStringTest : public QObject
{
    Q_OBJECT
private:
    // Selects which KXString checker formatChecks calls. The data column stores it as int and the
    // test casts it back to Check.
    enum Check { Email, Phone, Password, Number, Chinese4, Chinese1 };

private Q_SLOTS:
    void isolatedAndOneLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("isolated");
        const QString fsi(kFsi);
        const QString pdi(kPdi);
        // An empty text stays empty under both helpers: it gets no isolate marks, unlike any other
        // row.
        QTest::newRow("empty") << QString() << QString() << QString();
        QTest::newRow("plain") << QStringLiteral("张三") << QStringLiteral("张三") << fsi + QStringLiteral("张三") + pdi;
        // Each of CR LF, CR, LF, U+2028, U+2029 and U+0085 becomes one space. CR LF counts as a
        // single break, so "a\r\nb" gives "a b", not two spaces.
        QTest::newRow("line breaks") << QStringLiteral("a\r\nb\rc\nd\u2028e\u2029f\u0085g")
                                     << QStringLiteral("a b c d e f g") << fsi + QStringLiteral("a b c d e f g") + pdi;
        // An embedded right-to-left override is kept inside the isolate. The closing PDI ends its
        // reach, so it cannot reorder text after the isolated part.
        QTest::newRow("override stays inside") << QStringLiteral("x\u202Ey") << QStringLiteral("x\u202Ey")
                                               << fsi + QStringLiteral("x\u202Ey") + pdi;
        // isolated() drops the stray PDI, so it cannot close the outer FSI early. oneLine() keeps
        // it, since it only flattens breaks.
        QTest::newRow("a PDI of its own is dropped") << QStringLiteral("x\u2069\u202Ey") << QStringLiteral("x\u2069\u202Ey")
                                                     << fsi + QStringLiteral("x\u202Ey") + pdi;
        QTest::newRow("an open isolate is closed") << QStringLiteral("\u2067x") << QStringLiteral("\u2067x")
                                                   << fsi + QStringLiteral("\u2067x") + pdi + pdi;
        // As far as a label shows, and one character more, a surrogate pair counting once.
        QString emoji;
        // The text is built far past Label::kMaximumCharacters. Each emoji is a surrogate pair,
        // two QChars.
        for (int i = 0; i < Label::kMaximumCharacters + 50000; ++i)
            emoji += QStringLiteral("\U0001F600");
        // Two QChars per emoji, so kMaximumCharacters + 1 emoji are kept whole and no surrogate
        // pair is split. isolated() cuts to the same length before adding the marks.
        const QString shownEmoji = emoji.left(2 * (Label::kMaximumCharacters + 1));
        QTest::newRow("emoji past the limit") << emoji << shownEmoji << fsi + shownEmoji + pdi;
    }
    void isolatedAndOneLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, line);
        QFETCH(QString, isolated);
        QCOMPARE(KXString::oneLine(text), line);
        QCOMPARE(KXString::isolated(text), isolated);
    }

    // A name beside a code, as the order card and every member row compose them: whatever the
    // name holds, the code is drawn whole, in its own order, right after the name.
    void isolatedNameKeepsTheCodeInPlace_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("cut");
        const QString arabic = QStringLiteral("\u0645\u062D\u0645\u062F 123 abc");
        // A trailing right-to-left override would reverse the code drawn after it unless the
        // isolate contains it.
        QTest::newRow("right-to-left override") << QStringLiteral("abc\u202E") << false;
        QTest::newRow("override after a PDI") << QStringLiteral("abc\u2069\u202E") << false;
        QTest::newRow("Arabic") << arabic << false;
        QTest::newRow("Hebrew") << QStringLiteral("\u05E9\u05DC\u05D5\u05DD") << false;
        // isolated() also flattens the newline, so this name still yields a single line.
        QTest::newRow("newline") << QStringLiteral("first\nsecond") << false;
        // Scripts without a font on this machine: each letter is drawn as "□", as wide as drawn.
        QTest::newRow("Devanagari") << QStringLiteral("\u0930\u093E\u092E \u0936\u0930\u094D\u092E\u093E") << false;
        QTest::newRow("Thai, with marks") << QStringLiteral("\u0E2A\u0E21\u0E28\u0E23\u0E35") << false;
        // Repeated eight times, the name is wider than the 300-pixel label, so cut expects the
        // label to elide it with an ellipsis.
        QTest::newRow("long Devanagari, cut")
            << QStringLiteral("\u0930\u093E\u092E \u0936\u0930\u094D\u092E\u093E ").repeated(8) << true;
        QTest::newRow("long Arabic, cut") << arabic.repeated(8) << true;
        QTest::newRow("long override, cut") << QStringLiteral("abc\u202E").repeated(20) << true;
    }
    void isolatedNameKeepsTheCodeInPlace()
    {
        QFETCH(QString, name);
        QFETCH(bool, cut);
        // The code appended after the isolated name. Its pixels must match the code rendered
        // alone.
        const QString code = QStringLiteral("(B20001)");
        const QString text = KXString::isolated(name) + code;
        const QFontMetricsF metrics(wholePixelFont());
        const int width = 300;
        Label label(text);
        label.setFont(wholePixelFont());
        // linesForWidth gives the label's broken lines at 300 pixels. A one-item list means
        // nothing wrapped, whatever the name holds.
        const QStringList lines = label.linesForWidth(width);
        QCOMPARE(lines.size(), 1); // on one line, whatever the name holds
        // U+2026 is the horizontal ellipsis. It ends the line exactly in the rows marked cut.
        QCOMPARE(lines.first().endsWith(QChar(0x2026)), cut);
        const QImage shown = renderedLabel(text, width);
        if (!cut) {
            // The code's picture, at the name's measured width.
            const int nameWidth = int(Label::lineWidth(KXString::isolated(name), wholePixelFont()));
            const int codeWidth = int(std::ceil(metrics.horizontalAdvance(code)));
            // Both must fit inside 300 pixels, otherwise the strip copied below would be clipped
            // and compare less than the whole code.
            QVERIFY(nameWidth + codeWidth < width);
            // The strip at nameWidth in the full render must equal the code drawn alone at x 0.
            // This shows the name's direction neither moved nor reordered the code.
            QCOMPARE(shown.copy(nameWidth, 0, codeWidth, shown.height()),
                     renderedLabel(code, width).copy(0, 0, codeWidth, shown.height()));
            // The name's region differs from a blank render, so the name was actually drawn.
            QVERIFY(shown.copy(0, 0, nameWidth, shown.height()) != renderedLabel(QString(), width).copy(0, 0, nameWidth, shown.height()));
        } else {
            // Cut inside the name, the "…" stands at the line's right end, after the name.
            QVERIFY(lines.first().endsWith(QString(kPdi) + QChar(0x2026)));
            // The face draws "…" with a glyph of the script before it: the picture of one after
            // the line's last letter, in its isolate as shown.
            qsizetype last = lines.first().size() - 1;
            // Walks back over format characters (the isolate marks) and ellipses to the last
            // visible letter of the line.
            while (last > 0 && (lines.first().at(last).category() == QChar::Other_Format || lines.first().at(last) == QChar(0x2026)))
                --last;
            // The tail is FSI plus everything from that letter on. Rendered alone, it gives the
            // ellipsis drawn in the same script context as in the line.
            const QString tail = kFsi + lines.first().mid(last);
            const int tailWidth = int(metrics.horizontalAdvance(tail));
            // The ellipsis advance in that context: the tail's width minus its width without the
            // last character. For example, 24 minus 12 gives 12.
            const int ellipsisWidth = tailWidth - int(metrics.horizontalAdvance(tail.chopped(1)));
            // Where the elided line's text ends. The ellipsis occupies the columns from end −
            // ellipsisWidth up to end.
            const int end = int(metrics.horizontalAdvance(lines.first()));
            QVERIFY(end <= width);
            QCOMPARE(shown.copy(end - ellipsisWidth, 0, ellipsisWidth, shown.height()),
                     renderedLabel(tail, width).copy(tailWidth - ellipsisWidth, 0, ellipsisWidth, shown.height()));
        }
    }

    // A format character in a name pulls no other font into its row (that font's ascent and
    // descent would join the line): the row of a name beside its code measures and draws its
    // text where the same row without the character does.
    void formatCharacterLeavesTheRowAsItIs_data()
    {
        QTest::addColumn<QString>("name");
        // Zero-width and directional marks, embeddings and overrides, U+2060 to U+2064, the
        // isolates, and U+FEFF: one row per code point, 5 + 5 + 5 + 4 + 1 = 20 rows. Each
        // character sits between two Han characters.
        const std::pair<char16_t, char16_t> ranges[] = {
            {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x2064}, {0x2066, 0x2069}, {0xFEFF, 0xFEFF}};
        for (const auto &[first, last] : ranges) {
            // The upper bound is inclusive. It is at most 0xFEFF, so the char16_t increment never
            // wraps.
            for (char16_t c = first; c <= last; ++c)
                QTest::addRow("U+%04X", unsigned(c)) << QStringLiteral("张") + QChar(c) + QStringLiteral("三");
        }
    }
    void formatCharacterLeavesTheRowAsItIs()
    {
        QFETCH(QString, name);
        // The suite's fonts have one that draws every format character, as many desktops do.
        QVERIFY2(QFontDatabase::families().contains(QLatin1String("Noto Sans Mono")),
                 "the suite's fonts lack Noto Sans Mono (scripts/setup installs fonts-noto-mono)");
        // A member row: the name and its code in a label of 14 px, centred in a row 24 high.
        const auto row = [](const QString &text) {
            QWidget window;
            window.resize(300, 24);
            auto *label = new Label(text, &window);
            label->setFont(KXString::systemFontOfSize(14));
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            label->setGeometry(0, 0, 300, 24);
            QImage image(window.size(), QImage::Format_RGB32);
            image.fill(Qt::white);
            // DrawChildren without DrawWindowBackground paints only the label. The white fill
            // supplies the background that inkTop scans.
            window.render(&image, {}, {}, QWidget::DrawChildren);
            return std::make_pair(label->sizeHint().height(), inkTop(image));
        };
        // Baseline: the same name and code with no format character and no isolate marks. The
        // tested row isolates both the name and the code.
        const auto [plainHeight, plainInk] = row(QStringLiteral("张三(A10021)"));
        const auto [height, ink] = row(QStringLiteral("%1(%2)").arg(KXString::isolated(name), KXString::isolated(QStringLiteral("A10021"))));
        // Requiring a positive row excludes -1 (nothing drawn) and 0, so two empty pictures cannot
        // pass the comparison below.
        QVERIFY(plainInk > 0);
        QCOMPARE(ink, plainInk);
        QCOMPARE(height, plainHeight);
    }

    void formatToPhone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QString(QLatin1String("")) << QString(QLatin1String(""));
        QTest::newRow("three digits") << QStringLiteral("138") << QStringLiteral("138");
        // Digits are grouped three, then four, then four, and any remainder forms a further group:
        // 12 digits give 138-1234-5678-9.
        QTest::newRow("four digits") << QStringLiteral("1381") << QStringLiteral("138-1");
        QTest::newRow("seven digits") << QStringLiteral("1381234") << QStringLiteral("138-1234");
        QTest::newRow("eleven digits") << QStringLiteral("13812345678") << QStringLiteral("138-1234-5678");
        QTest::newRow("twelve digits") << QStringLiteral("138123456789") << QStringLiteral("138-1234-5678-9");
        // Existing dashes are dropped before regrouping, so a wrongly grouped input comes back in
        // the standard grouping.
        QTest::newRow("regrouped") << QStringLiteral("1-3812-345678") << QStringLiteral("138-1234-5678");
        QTest::newRow("grouped already") << QStringLiteral("138-1234-5678") << QStringLiteral("138-1234-5678");
        // With the plus removed, these thirteen digits come back as 86-1381-2345-678, as this row
        // pins.
        QTest::newRow("leading plus trimmed") << QStringLiteral("+8613812345678")
                                              << QStringLiteral("86-1381-2345-678");
    }
    void formatToPhone()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(KXString::formatToPhone(text), expected);
        // Stripping symbols from the formatted result and from the expectation yields the same
        // digits, so grouping never adds or loses digits.
        QCOMPARE(KXString::removeSpecialsymbol(KXString::formatToPhone(text)),
                 KXString::removeSpecialsymbol(expected));
    }

    void formatToBankCard_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Groups of four from the left, with the last group short: 19 digits give 4-4-4-4-3.
        QTest::newRow("empty") << QString(QLatin1String("")) << QString(QLatin1String(""));
        QTest::newRow("four") << QStringLiteral("6222") << QStringLiteral("6222");
        QTest::newRow("sixteen") << QStringLiteral("6222020200112233")
                                 << QStringLiteral("6222-0202-0011-2233");
        QTest::newRow("nineteen") << QStringLiteral("6222020200112233445")
                                  << QStringLiteral("6222-0202-0011-2233-445");
        QTest::newRow("regrouped") << QStringLiteral("62-220202-00112233445")
                                   << QStringLiteral("6222-0202-0011-2233-445");
    }
    void formatToBankCard()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(KXString::formatToBankCard(text), expected);
        // Checks the row itself: the expectation carries the same digits as the input, apart from
        // dashes.
        QCOMPARE(KXString::removeSpecialsymbol(expected), QString(text).remove(QLatin1Char('-')));
    }

    void formatChecks_data()
    {
        QTest::addColumn<int>("check");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        // Email rows: the whole string must match. Blanks, a trailing newline, surrounding words,
        // consecutive dots and a Han local part are refused, and a domain without a dot is
        // refused.
        QTest::newRow("email plain") << int(Email) << QStringLiteral("zhang.san+1@mail.example.cn") << true;
        QTest::newRow("email dashed domain") << int(Email) << QStringLiteral("a_b@my-host.com.cn") << true;
        QTest::newRow("email without dot") << int(Email) << QStringLiteral("a@b") << false;
        QTest::newRow("email double dot") << int(Email) << QStringLiteral("a..b@x.cn") << false;
        QTest::newRow("email leading blank") << int(Email) << QStringLiteral(" a@b.cn") << false;
        QTest::newRow("email trailing newline") << int(Email) << QStringLiteral("a@b.cn\n") << false;
        QTest::newRow("email inside text") << int(Email) << QStringLiteral("mail a@b.cn now") << false;
        QTest::newRow("email chinese") << int(Email) << QStringLiteral("张@b.cn") << false;
        // Phone rows: exactly 11 ASCII digits with nothing appended. 13 and 19 prefixes pass and
        // 10 is refused; dashes are refused.
        QTest::newRow("phone") << int(Phone) << QStringLiteral("13812345678") << true;
        QTest::newRow("phone 19") << int(Phone) << QStringLiteral("19912345678") << true;
        QTest::newRow("phone 10") << int(Phone) << QStringLiteral("10812345678") << false;
        QTest::newRow("phone ten digits") << int(Phone) << QStringLiteral("1381234567") << false;
        QTest::newRow("phone twelve digits") << int(Phone) << QStringLiteral("138123456789") << false;
        QTest::newRow("phone trailing newline") << int(Phone) << QStringLiteral("13812345678\n") << false;
        QTest::newRow("phone grouped") << int(Phone) << QStringLiteral("138-1234-5678") << false;
        // Password rows: 6 to 20 characters, symbols allowed, blanks, Han characters and a
        // trailing newline refused.
        QTest::newRow("password six") << int(Password) << QStringLiteral("abc12!") << true;
        QTest::newRow("password twenty") << int(Password) << QString(20, QLatin1Char('~')) << true;
        QTest::newRow("password five") << int(Password) << QStringLiteral("abc12") << false;
        QTest::newRow("password twenty-one") << int(Password) << QString(21, QLatin1Char('a')) << false;
        QTest::newRow("password blank") << int(Password) << QStringLiteral("abc 123") << false;
        QTest::newRow("password chinese") << int(Password) << QStringLiteral("密码abc123") << false;
        QTest::newRow("password trailing newline") << int(Password) << QStringLiteral("abc123\n") << false;
        // Number rows: the empty string passes. Only ASCII 0–9 counts, so a minus sign and
        // Arabic-Indic digits are refused.
        QTest::newRow("number empty") << int(Number) << QString(QLatin1String("")) << true;
        QTest::newRow("number digits") << int(Number) << QStringLiteral("0123") << true;
        QTest::newRow("number letter") << int(Number) << QStringLiteral("12a") << false;
        QTest::newRow("number minus") << int(Number) << QStringLiteral("-12") << false;
        QTest::newRow("number trailing newline") << int(Number) << QStringLiteral("12\n") << false;
        QTest::newRow("number other digits") << int(Number) << QStringLiteral("١٢") << false;
        // chineseFormatCheck with a limit of 4 accepts four Han characters and refuses five, the
        // empty string, a Latin letter, a middle dot and a newline. With a limit of 1, one passes
        // and two fail.
        QTest::newRow("chinese four of four") << int(Chinese4) << QStringLiteral("欧阳明月") << true;
        QTest::newRow("chinese five of four") << int(Chinese4) << QStringLiteral("欧阳明月天") << false;
        QTest::newRow("chinese latin letter") << int(Chinese4) << QStringLiteral("张a") << false;
        QTest::newRow("chinese empty") << int(Chinese4) << QString(QLatin1String("")) << false;
        QTest::newRow("chinese trailing newline") << int(Chinese4) << QStringLiteral("张三\n") << false;
        QTest::newRow("chinese middle dot") << int(Chinese4) << QStringLiteral("张·三") << false;
        QTest::newRow("chinese one of one") << int(Chinese1) << QStringLiteral("张") << true;
        QTest::newRow("chinese two of one") << int(Chinese1) << QStringLiteral("张三") << false;
    }
    void formatChecks()
    {
        QFETCH(int, check);
        QFETCH(QString, text);
        QFETCH(bool, expected);
        bool got = false;
        switch (Check(check)) {
        case Email: got = KXString::emailFormatCheck(text); break;
        case Phone: got = KXString::phoneFormatCheck(text); break;
        case Password: got = KXString::passwordFormatCheck(text); break;
        case Number: got = KXString::numberFormatCheck(text); break;
        case Chinese4: got = KXString::chineseFormatCheck(text, 4); break;
        case Chinese1: got = KXString::chineseFormatCheck(text, 1); break;
        }
        QCOMPARE(got, expected);
    }

    void redirectUrl_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected"); // null: refused
        const QString base = QStringLiteral("http://127.0.0.1:8765/");
        QTest::newRow("relative") << base << QStringLiteral("upload/head/1.png")
                                  << QStringLiteral("http://127.0.0.1:8765/upload/head/1.png");
        // A non-ASCII path and its space are percent-encoded as UTF-8 after joining.
        QTest::newRow("escaped") << base << QStringLiteral("upload/头像 1.png")
                                 << QStringLiteral("http://127.0.0.1:8765/upload/%E5%A4%B4%E5%83%8F%201.png");
        // Only the start of the path decides whether it is absolute. An http inside the query
        // leaves it relative.
        QTest::newRow("http in the query only") << base << QStringLiteral("img/a.png?from=http://x")
                                                << QStringLiteral("http://127.0.0.1:8765/img/a.png?from=http://x");
        QTest::newRow("base with a path") << QStringLiteral("https://host.example/api/")
                                          << QStringLiteral("img/a.png")
                                          << QStringLiteral("https://host.example/api/img/a.png");
        // A leading slash does not replace the base's path. It is joined after /api/ like any
        // relative path.
        QTest::newRow("leading slash keeps the base's path") << QStringLiteral("https://host.example/api/")
                                                             << QStringLiteral("/img/a.png")
                                                             << QStringLiteral("https://host.example/api/img/a.png");
        // A leading double slash is not read as another host. The path stays under the base.
        QTest::newRow("double slash stays on the base host") << base << QStringLiteral("//other.example/a.png")
                                                              << QStringLiteral("http://127.0.0.1:8765/other.example/a.png");
        QTest::newRow("empty: the bare base") << QStringLiteral("https://host.example/api/") << QStringLiteral("")
                                             << QStringLiteral("https://host.example/api/");
        // A slash is inserted between a base without a trailing slash and the path.
        QTest::newRow("base without a final slash") << QStringLiteral("https://host.example/api")
                                                    << QStringLiteral("img/a.png")
                                                    << QStringLiteral("https://host.example/api/img/a.png");
        QTest::newRow("absolute https") << base << QStringLiteral("https://cdn.example.com/a.png")
                                        << QStringLiteral("https://cdn.example.com/a.png");
        // The scheme is matched case-insensitively and lower-cased. The space in the path is
        // encoded.
        QTest::newRow("absolute upper-case scheme") << base << QStringLiteral("HTTP://cdn.example.com/a b.png")
                                                    << QStringLiteral("http://cdn.example.com/a%20b.png");
        // Any scheme other than http or https gives a null string, as do a null path and the ftp
        // row with http in its path.
        QTest::newRow("script") << base << QStringLiteral("javascript:alert(1)") << QString();
        QTest::newRow("file") << base << QStringLiteral("file:///etc/passwd") << QString();
        QTest::newRow("ftp") << base << QStringLiteral("ftp://host/http.png") << QString();
        QTest::newRow("null") << base << QString() << QString();
    }
    void redirectUrl()
    {
        QFETCH(QString, base);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        TestEnvironment env;
        // Points the base-URL setting at the row's base before redirectUrl reads it.
        Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), base);
        const QString got = KXString::redirectUrl(path);
        QCOMPARE(got, expected);
        // QCOMPARE treats a null and an empty QString as equal, so isNull is compared separately
        // to tell a refusal from an empty result.
        QCOMPARE(got.isNull(), expected.isNull());
    }

    void measuredSizePlusOne_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("fontSize");
        QTest::newRow("latin") << QStringLiteral("Order 12345 confirmed") << 13.0;
        QTest::newRow("digits") << QStringLiteral("99+") << 12.0;
        QTest::newRow("chinese and latin") << QStringLiteral("订单已确认 order 1") << 15.0;
        QTest::newRow("odd size") << QStringLiteral("iiiiiiiii lllll") << 11.0;
    }
    void measuredSizePlusOne()
    {
        QFETCH(QString, text);
        QFETCH(double, fontSize);
        // The same layout measured here, fractions kept: the helpers add exactly one point.
        QTextLayout layout(text, KXString::systemFontOfSize(fontSize));
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(100000);
        const double width = line.naturalTextWidth();
        const double height = line.height();
        layout.endLayout();
        // Both helpers return the measured value plus exactly 1, with no rounding, so the
        // comparison is exact.
        QCOMPARE(KXString::widthWithFontSize(text, fontSize, 40), width + 1);
        QCOMPARE(KXString::heightWithFontSize(text, fontSize, 100000), height + 1);
        const QSizeF rounded = KXString::sizeWithfont(text, KXString::systemFontOfSize(fontSize), QSizeF(0, 40));
        // sizeWithfont rounds the width up without adding 1: a natural width of 83.4 gives 84.
        QCOMPARE(rounded.width(), std::ceil(width));
    }

    void measuring()
    {
        const QString line = QStringLiteral("订单已确认 order 12345");
        const double oneLine = KXString::heightWithFontSize(line, 15, 10000);
        QVERIFY(oneLine > 15);
        // Two lines measure more than 1.5 times one line.
        QCOMPARE(KXString::heightWithFontSize(line + QLatin1Char('\n') + line, 15, 10000) > oneLine * 1.5, true);
        // A narrow width wraps, also inside a long word.
        QVERIFY(KXString::heightWithFontSize(line, 15, 40) > oneLine * 2);
        // Sixty x's with no space still wrap at 50 pixels, so breaking also happens inside a word.
        QVERIFY(KXString::heightWithFontSize(QString(60, QLatin1Char('x')), 15, 50) > oneLine * 2);

        const double narrow = KXString::widthWithFontSize(QStringLiteral("99"), 12, 20);
        const double wide = KXString::widthWithFontSize(QStringLiteral("99+"), 12, 20);
        QVERIFY(narrow > 1);
        QVERIFY(wide > narrow);
        // The empty text measures 1.0: the added point and nothing else.
        QCOMPARE(KXString::widthWithFontSize(QString(QLatin1String("")), 12, 20), 1.0);
        QVERIFY(KXString::widthWithFontSize(QStringLiteral("99"), 24, 40) > narrow);
    }

    // Screens decide "one line or more" by comparing these heights with the phone's figures:
    // one line of 14 pt text is 17 plus 1 there, codes and Chinese alike, in one family.
    void oneLineMeasuresAsOnThePhone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("code") << QStringLiteral("A10086");
        QTest::newRow("Chinese") << QStringLiteral("个人信息");
        QTest::newRow("mixed") << QStringLiteral("邀请码：A10086 (gy)");
    }
    void oneLineMeasuresAsOnThePhone()
    {
        QFETCH(QString, text);
        // One line of 14-point text is 17 plus 1, so 18. Two lines are 2 × 17 + 1 = 35: the 1 is
        // added once, not per line.
        QCOMPARE(KXString::heightWithFontSize(text, 14, 300), 18.0);
        QCOMPARE(KXString::heightWithFontSize(text + QLatin1Char('\n') + text, 14, 300), 35.0);
        // systemFontOfSize requests PhoneFont's family. QFontInfo then confirms the resolved font
        // is that family and not a substitute.
        QCOMPARE(KXString::systemFontOfSize(14).family(), PhoneFont::family());
        QCOMPARE(QFontInfo(KXString::systemFontOfSize(14)).family(), QLatin1String(PhoneFont::kFamily));
    }
};

REGISTER_TEST(KXStringTest);
#include "KXStringTest.moc"
