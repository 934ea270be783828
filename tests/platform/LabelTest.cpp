#include "InkPicture.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/Label.h"
#include "platform/MessagesCellTextView.h"
#include "platform/PhoneFont.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <cmath>
#include <memory>

namespace {

const QChar kEllipsis(0x2026);

QFont textFont(int pixelSize = 15)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    return font;
}

// The rows of the picture that hold any ink (anything not white).
QPair<int, int> inkRows(const QImage &image)
{
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
        }
    }
    return {first, last};
}

// A run of 120 characters without a space, as an account or a link would be.
QString unbrokenToken()
{
    QString token;
    for (int i = 0; i < 120; ++i)
        token += QChar(u'a' + i % 26);
    return token;
}

// Qt's own cut of one line, with the label's rule that spaces just before "…" are dropped.
QString qtElided(const QString &text, const QFont &font, double width)
{
    QString elided = QFontMetricsF(font).elidedText(text, Qt::ElideRight, width);
    if (elided == text || !elided.endsWith(kEllipsis))
        return elided;
    elided.chop(1);
    while (!elided.isEmpty() && elided.back().isSpace())
        elided.chop(1);
    return elided + kEllipsis;
}

// The width of one line as QTextLayout draws it, every character counted.
double drawnWidth(const QString &line, const QFont &font)
{
    QTextLayout layout(line, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    textLine.setLineWidth(100000);
    layout.endLayout();
    return textLine.horizontalAdvance();
}

// The ink of each of the first `width` columns of a picture of one line, its rows summed:
// pictures of the same glyphs compare equal whatever row their baseline falls on.
QList<double> columnInk(const QImage &image, int width)
{
    QList<double> ink(width, 0.0);
    for (int x = 0; x < width && x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y)
            ink[x] += (255 - qGray(image.pixel(x, y))) / 255.0;
    }
    return ink;
}

// Texts of any length and script, as a hostile reply may carry them.
QString longText(const QString &unit, int length)
{
    QString text;
    text.reserve(length + unit.size());
    while (text.size() < length)
        text += unit;
    return text;
}

} // namespace

class LabelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneLineThatDoesNotFitEndsInEllipsis_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("elided");
        QTest::newRow("fits") << QStringLiteral("张三") << 200 << false;
        QTest::newRow("name") << QStringLiteral("一个很长很长很长很长很长的会员名字") << 100 << true;
        QTest::newRow("login code in brackets") << QStringLiteral("李四（KX20180806123456）") << 120 << true;
        QTest::newRow("latin") << QStringLiteral("The branch of the bank on a long street") << 90 << true;
        const QFontMetricsF metrics(textFont());
        const QString words = QStringLiteral("Hello World");
        QTest::newRow("fits to the point") << words << int(std::ceil(metrics.horizontalAdvance(words))) << false;
        // U+009C is no separator of length variants here: every character shows.
        QTest::newRow("U+009C, fits") << QStringLiteral("Hello\u009CWorld") << 500 << false;
        QTest::newRow("U+009C before the cut") << QStringLiteral("Hello\u009CWorld and more words after it") << 100 << true;
        QTest::newRow("U+009C at the cut")
            << words + QChar(0x9c) + QStringLiteral("and more words after it")
            << int(std::ceil(metrics.horizontalAdvance(words + kEllipsis))) + 1 << true;
        // Qt's cut measured as one run is up to 10 pt narrower than this line drawn alone.
        QTest::newRow("Arabic after Latin")
            << QStringLiteral("Ali \u0645\u062D\u0645\u062F \u0639\u0628\u062F\u0627\u0644\u0644\u0647 \u0627\u0644\u0639\u0631\u0628\u064A")
            << 92 << true;
    }

    void oneLineThatDoesNotFitEndsInEllipsis()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(bool, elided);
        TestEnvironment env;
        Label label(text);
        label.setFont(textFont());
        label.resize(width, 30);

        const QStringList lines = label.linesForWidth(label.contentsRect().width());
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first().endsWith(kEllipsis), elided);
        const double lineWidth = drawnWidth(lines.first(), label.font());
        QVERIFY2(lineWidth <= width, qPrintable(QStringLiteral("%1 wide").arg(lineWidth)));
        QString kept = elided ? lines.first().chopped(1) : lines.first();
        if (kept.endsWith(QChar(0x200D))) // Qt keeps an Arabic letter joined before the "…"
            kept.chop(1);
        QVERIFY(text.startsWith(kept));
        if (!elided)
            QCOMPARE(lines.first(), text);
        QCOMPARE(label.text(), text); // the text itself stays whole
        // The whole line is drawn, its "…" inside the label.
        label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        const int right = InkPicture::inkRight(InkPicture::onWhite(&label));
        QVERIFY2(right >= lineWidth - 4 && right < width,
                 qPrintable(QStringLiteral("ink to %1, line %2 wide").arg(right).arg(lineWidth)));

        // It is drawn as a label holding the shortened text is, not cut hard.
        Label shortened(lines.first());
        shortened.setFont(label.font());
        shortened.resize(label.size());
        QCOMPARE(InkPicture::onWhite(&label), InkPicture::onWhite(&shortened));
        if (elided) {
            QLabel hardCut(text);
            hardCut.setFont(label.font());
            hardCut.resize(label.size());
            QVERIFY(InkPicture::onWhite(&label) != InkPicture::onWhite(&hardCut));
        }
    }

    void sizeHintIsTheWholeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("one line") << QStringLiteral("一个很长很长很长很长很长的会员名字") << false;
        QTest::newRow("two lines") << QStringLiteral("第一行\n第二行比较长") << false;
        QTest::newRow("wrapped") << QStringLiteral("一个很长很长很长很长很长的会员名字") << true;
    }

    void sizeHintIsTheWholeText()
    {
        QFETCH(QString, text);
        QFETCH(bool, wraps);
        TestEnvironment env;
        Label label(text);
        QLabel plain(text);
        for (QLabel *each : {static_cast<QLabel *>(&label), &plain}) {
            each->setFont(textFont());
            each->setWordWrap(wraps);
            each->setMargin(2);
        }
        QCOMPARE(label.sizeHint(), plain.sizeHint());
    }

    void lineLimitEndsTheLastLineInEllipsis_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("elided");
        const QString longText = QStringLiteral("这是一段很长的说明文字，它需要好几行才能完整地显示出来，所以最后一行会被截断。");
        QTest::newRow("two of many") << longText << 2 << 2 << true;
        QTest::newRow("one of many") << longText << 1 << 1 << true;
        QTest::newRow("limit above the text") << QStringLiteral("短文字") << 3 << 1 << false;
        QTest::newRow("hard line after the limit") << QStringLiteral("第一行\n第二行\n第三行") << 2 << 2 << true;
    }

    void lineLimitEndsTheLastLineInEllipsis()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(int, shown);
        QFETCH(bool, elided);
        TestEnvironment env;
        Label label(text);
        label.setFont(textFont());
        label.setWordWrap(true);
        label.setNumberOfLines(limit);
        label.resize(150, 200);

        const QStringList lines = label.linesForWidth(150);
        QCOMPARE(lines.size(), shown);
        QCOMPARE(lines.last().endsWith(kEllipsis), elided);
        for (const QString &line : lines)
            QVERIFY(QFontMetricsF(label.font()).horizontalAdvance(line) <= 150);
        const double lineSpacing = label.lineHeight();
        QCOMPARE(label.heightForWidth(150), int(std::ceil(shown * lineSpacing)));
    }

    void labelTooLowForItsLinesEndsWhatItShowsInEllipsis()
    {
        TestEnvironment env;
        Label label(QStringLiteral("这是一段很长的说明文字，它需要好几行才能完整地显示出来。"));
        label.setFont(textFont());
        label.setWordWrap(true);
        label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        const int lineSpacing = int(std::ceil(label.lineHeight()));
        label.resize(120, lineSpacing * 2);
        QVERIFY(label.linesForWidth(120).size() > 2);
        const QStringList twoLines = label.linesForWidth(120, 2);
        QCOMPARE(twoLines.size(), 2);
        QVERIFY(twoLines.last().endsWith(kEllipsis));

        Label expected(twoLines.join(QLatin1Char('\n')));
        expected.setFont(label.font());
        expected.setAlignment(label.alignment());
        expected.resize(label.size());
        QCOMPARE(InkPicture::onWhite(&label), InkPicture::onWhite(&expected));
    }

    void unbrokenTokenWrapsWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::newRow("120 letters") << unbrokenToken() << 200;
        QTest::newRow("link after words") << QStringLiteral("请打开 https://example.com/") + unbrokenToken() << 240;
        QTest::newRow("digits") << QString(120, QLatin1Char('7')) << 180;
    }

    void unbrokenTokenWrapsWhole()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        TestEnvironment env;
        Label label(text);
        label.setFont(textFont());
        label.setWordWrap(true);
        label.setAlignment(Qt::AlignLeft | Qt::AlignTop);

        const QStringList lines = label.linesForWidth(width);
        QVERIFY(lines.size() > 1);
        QString joined = lines.join(QString());
        joined.remove(QLatin1Char(' '));
        QString expected = text;
        expected.remove(QLatin1Char(' '));
        QCOMPARE(joined, expected); // nothing dropped, nothing elided
        for (const QString &line : lines)
            QVERIFY(QFontMetricsF(label.font()).horizontalAdvance(line) <= width);

        // What is measured is what is drawn: the last line's ink ends inside the measured
        // height, below the line before it, on a label taller than needed.
        const int measured = label.heightForWidth(width);
        const double lineSpacing = label.lineHeight();
        QCOMPARE(measured, int(std::ceil(lines.size() * lineSpacing)));
        label.resize(width, measured + 100);
        const auto [top, bottom] = inkRows(InkPicture::onWhite(&label));
        QVERIFY(top >= 0);
        QVERIFY2(bottom < measured, qPrintable(QStringLiteral("ink to %1, measured %2").arg(bottom).arg(measured)));
        QVERIFY(bottom > measured - lineSpacing);
    }

    // A million characters without a break opportunity (a word, digits, an address), as a
    // reply can hold them: the wrapped label lays them out in one pass and shows its first
    // hundred thousand characters in full lines, the last ending in "…"; its height
    // follows those lines.
    void unbreakableTextOfAnyLengthShowsAFewScreens_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("1,000,000 letters") << longText(QStringLiteral("abcdefghij"), 1000000);
        QTest::newRow("1,000,000 digits") << QString(1000000, QLatin1Char('7'));
        QTest::newRow("address") << QStringLiteral("https://example.com/") + longText(QStringLiteral("abcdefghij"), 1000000);
        QTest::newRow("words then letters") << QStringLiteral("账号 ") + longText(QStringLiteral("xyz"), 1000000);
    }
    void unbreakableTextOfAnyLengthShowsAFewScreens()
    {
        QFETCH(QString, text);
        TestEnvironment env;
        Label label(text);
        label.setFont(textFont());
        label.setWordWrap(true);
        label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        const int width = 200;
        const QStringList lines = label.linesForWidth(width);
        QCOMPARE(label.layoutPasses(), 1);
        QVERIFY(lines.last().endsWith(kEllipsis));
        const QString shown = lines.mid(0, lines.size() - 1).join(QString());
        QVERIFY(text.startsWith(shown)); // nothing dropped, nothing added
        QVERIFY(text.mid(shown.size()).startsWith(lines.last().chopped(1)));
        const qsizetype shownLength = shown.size() + lines.last().size() - 1;
        QVERIFY2(shownLength <= Label::kMaximumCharacters && shownLength > Label::kMaximumCharacters - 100,
                 qPrintable(QString::number(shownLength)));
        const QFontMetricsF metrics(label.font());
        qsizetype next = lines.first().size();
        for (int i = 1; i + 1 < lines.size(); ++i) {
            // A run too long for a line breaks inside it where the line is full.
            next += lines.at(i).size();
            QVERIFY(metrics.horizontalAdvance(lines.at(i)) <= width);
            // (a run broken anywhere is measured letter by letter, without kerning)
            double letters = metrics.horizontalAdvance(text.at(next));
            for (const QChar letter : lines.at(i))
                letters += metrics.horizontalAdvance(letter);
            QVERIFY2(letters > width - 1, qPrintable(lines.at(i)));
        }
        QCOMPARE(label.heightForWidth(width), int(std::ceil(lines.size() * label.lineHeight())));
        QCOMPARE(label.layoutPasses(), 1);
    }

    // Long runs get break opportunities between their graphemes only, and nothing else changes.
    void longRunsGetBreakOpportunities_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("inserted");
        QTest::newRow("words") << longText(QStringLiteral("word and more "), 10000) << 0;
        QTest::newRow("a run at the limit") << QString(Label::kLongRun - 1, QLatin1Char('a')) + QStringLiteral(" b") << 0;
        QTest::newRow("one more") << QStringLiteral("a ") + QString(Label::kLongRun + 1, QLatin1Char('7')) << Label::kLongRun;
        QTest::newRow("combining marks") << longText(QStringLiteral("e\u0301"), 1000) << 499;
        QTest::newRow("emoji, a break after each") << longText(QStringLiteral("\U0001F44D\U0001F3FD"), 1200) << 0;
    }
    void longRunsGetBreakOpportunities()
    {
        QFETCH(QString, text);
        QFETCH(int, inserted);
        QList<qsizetype> at;
        const QString breakable = Label::withBreakOpportunities(text, &at);
        QCOMPARE(at.size(), inserted);
        QCOMPARE(breakable.size(), text.size() + inserted);
        QString without = breakable;
        without.remove(QChar(0x200B));
        QCOMPARE(without, text);
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, breakable);
        for (const qsizetype each : std::as_const(at)) {
            QCOMPARE(breakable.at(each), QChar(0x200B));
            graphemes.setPosition(each);
            QVERIFY(graphemes.isAtBoundary());
        }
    }

    void wrappedLabelDoesNotDemandTheTokensWidth()
    {
        TestEnvironment env;
        Label label(unbrokenToken());
        label.setFont(textFont());
        label.setWordWrap(true);
        QVERIFY(label.minimumSizeHint().width() < 200);
    }

    void lineBreaksAreKept_data()
    {
        QTest::addColumn<bool>("wraps");
        QTest::newRow("one-line label") << false;
        QTest::newRow("wrapped label") << true;
    }

    void lineBreaksAreKept()
    {
        QFETCH(bool, wraps);
        TestEnvironment env;
        Label label(QStringLiteral("第一行\n第二行\r\n第三行"));
        label.setFont(textFont());
        label.setWordWrap(wraps);
        QCOMPARE(label.linesForWidth(300),
                 (QStringList{QStringLiteral("第一行"), QStringLiteral("第二行"), QStringLiteral("第三行")}));
        if (wraps)
            QCOMPARE(label.heightForWidth(300), int(std::ceil(3 * label.lineHeight())));
    }

    void textOfAnyLengthIsCutAsQtCutsIt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        const QList<QPair<const char *, QString>> texts = {
            {"1,000 without spaces", longText(QStringLiteral("abcdefghij"), 1000)},
            {"10,000 without spaces", longText(QStringLiteral("abcdefghij"), 10000)},
            {"100,000 without spaces", longText(QStringLiteral("abcdefghij"), 100000)},
            {"with spaces", longText(QStringLiteral("   word  and more "), 10000)},
            {"CJK", longText(QStringLiteral("会员名字很长"), 10000)},
            {"combining marks", longText(QStringLiteral("e\u0301a\u0308o\u0323\u0302"), 10000)},
            {"emoji sequences", longText(QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467\U0001F44D\U0001F3FD"), 10000)},
        };
        for (const auto &[name, text] : texts) {
            QTest::newRow(qPrintable(QStringLiteral("%1, one line").arg(QLatin1String(name)))) << text << 1;
            QTest::newRow(qPrintable(QStringLiteral("%1, two lines").arg(QLatin1String(name)))) << text << 2;
        }
    }

    void textOfAnyLengthIsCutAsQtCutsIt()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        TestEnvironment env;
        Label label(text);
        label.setFont(textFont());
        label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label.setWordWrap(limit > 1);
        label.setNumberOfLines(limit);
        const int width = 150;
        label.resize(width, label.heightForWidth(width) > 0 ? label.heightForWidth(width) : 20);

        const QStringList lines = label.linesForWidth(width);
        QCOMPARE(lines.size(), limit);
        QString before;
        for (int i = 0; i < limit - 1; ++i)
            before += lines.at(i);
        // What the last line cuts is the rest of the text after the lines before it.
        qsizetype restStart = 0;
        for (int i = 0; i < limit - 1; ++i) {
            restStart = text.indexOf(lines.at(i), restStart) + lines.at(i).size();
            while (restStart < text.size() && text.at(restStart).isSpace())
                ++restStart;
        }
        // (Qt keeps a grapheme only while the "…" after it leaves room to spare; the label also
        // keeps one that fits to the point, so that a label as wide as the line it measured shows it)
        QCOMPARE(lines.last(), qtElided(text.mid(restStart), label.font(), width + 1.0 / 64));
        QVERIFY(lines.last().endsWith(kEllipsis));
        // Cut between graphemes, leading spaces kept.
        const QString kept = lines.last().chopped(1);
        QVERIFY(text.mid(restStart).startsWith(kept));
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
        graphemes.setPosition(restStart + kept.size());
        QVERIFY(graphemes.isAtBoundary());
        if (limit == 1 && text.startsWith(QLatin1Char(' ')))
            QVERIFY(lines.first().startsWith(QStringLiteral("   ")));

        // The height asked for is the height drawn, and a repaint lays out nothing again.
        QCOMPARE(label.heightForWidth(width), limit > 1 ? int(std::ceil(limit * label.lineHeight())) : label.heightForWidth(width));
        const QImage first = InkPicture::onWhite(&label);
        const int passes = label.layoutPasses();
        QCOMPARE(InkPicture::onWhite(&label), first);
        label.heightForWidth(width);
        QCOMPARE(label.layoutPasses(), passes);
        // A new text is laid out again.
        label.setText(text.left(text.size() - 1));
        InkPicture::onWhite(&label);
        QCOMPARE(label.layoutPasses(), passes + 1);
    }

    // A run without spaces, as a link is, wraps where each line is full: what the lines show,
    // joined, is the head of the text, nothing lost between them, and only the last line
    // shown ends in "…". The lines are drawn as measured: each one's ink stays in the label.
    void longLinkWrapsWithoutLosingCharacters_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("limit");
        for (const int width : {60, 71, 88, 100, 123, 150, 177, 200, 251, 300, 340}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 px, every line").arg(width))) << width << 0;
            QTest::newRow(qPrintable(QStringLiteral("%1 px, four lines").arg(width))) << width << 4;
        }
    }
    void longLinkWrapsWithoutLosingCharacters()
    {
        QFETCH(int, width);
        QFETCH(int, limit);
        TestEnvironment env;
        PhoneFont::install();
        const QString link = longText(QStringLiteral("https://example.com/pay/"), 24 * 30);
        Label label(link);
        label.setFont(textFont());
        label.setWordWrap(true);
        label.setNumberOfLines(limit);
        label.setAlignment(Qt::AlignLeft | Qt::AlignTop);

        const QStringList lines = label.linesForWidth(width);
        QVERIFY(lines.size() > 1);
        if (limit > 0)
            QCOMPARE(lines.size(), limit);
        for (int i = 0; i + 1 < lines.size(); ++i)
            QVERIFY2(!lines.at(i).contains(kEllipsis), qPrintable(lines.at(i)));
        QCOMPARE(lines.last().endsWith(kEllipsis), limit > 0);
        QString joined = lines.join(QString());
        if (limit > 0)
            joined.chop(1);
        QVERIFY2(link.startsWith(joined), qPrintable(lines.join(QLatin1Char('|'))));
        if (limit == 0)
            QCOMPARE(joined, link);
        label.resize(width, label.heightForWidth(width));
        QVERIFY(InkPicture::inkRight(InkPicture::onWhite(&label)) < width);
    }

    // Every character of a long text is shown by a wrapped label, up to a hundred thousand of
    // them; only a longer text ends in "…", after the first hundred thousand.
    void longTextShowsItsLastCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("whole");
        const QString chinese = QStringLiteral("这是一条很长的消息，我们需要看到它的每一个字。");
        QTest::newRow("3,000 Chinese characters") << longText(chinese, 3000) + QStringLiteral("完") << true;
        QTest::newRow("6,000 characters in words")
            << longText(QStringLiteral("the order was paid in full "), 6000) + QStringLiteral("END") << true;
        QTest::newRow("300 lines") << longText(QStringLiteral("第一行\n"), 1200) + QStringLiteral("最后") << true;
        QTest::newRow("100,000 characters")
            << longText(QStringLiteral("pay me back "), Label::kMaximumCharacters - 3) .left(Label::kMaximumCharacters - 3)
                   + QStringLiteral("END")
            << true;
        QTest::newRow("100,001 characters")
            << longText(QStringLiteral("pay me back "), Label::kMaximumCharacters - 3).left(Label::kMaximumCharacters - 3)
                   + QStringLiteral("END!")
            << false;
    }
    void longTextShowsItsLastCharacters()
    {
        QFETCH(QString, text);
        QFETCH(bool, whole);
        TestEnvironment env;
        PhoneFont::install(); // the phone's lines, which the lines beside do not reach into
        Label label(text);
        label.setFont(textFont());
        label.setWordWrap(true);
        label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        const int width = 200;
        label.resize(width, label.heightForWidth(width));
        const QStringList lines = label.linesForWidth(width);
        QCOMPARE(int(std::ceil(lines.size() * label.lineHeight())), label.height());
        QString joined = lines.join(QString());
        joined.remove(QLatin1Char(' '));
        QString expected = text;
        expected.remove(QLatin1Char(' '));
        expected.remove(QLatin1Char('\n'));
        if (whole) {
            QCOMPARE(joined, expected);
            QVERIFY(!lines.last().endsWith(kEllipsis));
        } else {
            QVERIFY(lines.last().endsWith(kEllipsis));
            QVERIFY(expected.startsWith(joined.chopped(1)));
            QVERIFY(joined.size() > expected.size() - 10);
        }
        // The last line is drawn at the label's end, where a member scrolls to it.
        const int lineSpacing = int(std::ceil(label.lineHeight()));
        const QRect end(0, int(std::round((lines.size() - 1) * label.lineHeight())), width, lineSpacing);
        QImage bottom(label.size(), QImage::Format_ARGB32);
        bottom.fill(Qt::white);
        label.render(&bottom, end.topLeft(), QRegion(end), QWidget::DrawChildren);
        Label last(lines.last());
        last.setFont(label.font());
        last.setAlignment(label.alignment());
        last.resize(width, lineSpacing);
        QCOMPARE(bottom.copy(end), InkPicture::onWhite(&last));
    }

    // A million characters of one kind that draws little or nothing (zero-width marks,
    // newlines, combining marks) or takes two units each (emoji): a label shapes what it can
    // show, never the whole text.
    void millionCharacterTextIsShapedOnlyAsFarAsItShows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wraps");
        QTest::addColumn<int>("limit");
        const QList<QPair<const char *, QString>> texts = {
            {"U+2066", QString(1000000, QChar(0x2066))},
            {"U+2069", QString(1000000, QChar(0x2069))},
            {"U+200B", QString(1000000, QChar(0x200B))},
            {"emoji", longText(QStringLiteral("\U0001F600"), 1000000)},
            {"newlines", QString(1000000, QLatin1Char('\n'))},
            {"combining marks", QLatin1Char('e') + QString(999999, QChar(0x0301))},
        };
        for (const auto &[name, text] : texts) {
            QTest::newRow(qPrintable(QStringLiteral("%1, one line").arg(QLatin1String(name)))) << text << false << 1;
            QTest::newRow(qPrintable(QStringLiteral("%1, a name row").arg(QLatin1String(name)))) << text << false << 0;
            QTest::newRow(qPrintable(QStringLiteral("%1, two lines").arg(QLatin1String(name)))) << text << true << 2;
            QTest::newRow(qPrintable(QStringLiteral("%1, every line").arg(QLatin1String(name)))) << text << true << 0;
        }
    }
    void millionCharacterTextIsShapedOnlyAsFarAsItShows()
    {
        QFETCH(QString, text);
        QFETCH(bool, wraps);
        QFETCH(int, limit);
        TestEnvironment env;
        Label label(QStringLiteral("张三(") + text + QStringLiteral(")"));
        label.setFont(textFont());
        label.setWordWrap(wraps);
        label.setNumberOfLines(limit);
        const int width = 200;
        const int height = wraps ? label.heightForWidth(width) : 20;
        label.resize(width, height);
        // (a label of many lines is painted where a screen shows it)
        QImage screen(width, qMin(height, 667), QImage::Format_ARGB32);
        label.render(&screen, QPoint(), QRegion(screen.rect()), QWidget::DrawChildren);
        const qsizetype shaped = label.shapedCharacters();
        // A line of 200 points shows no more than a few thousand characters; a label without
        // a line limit no more than a hundred thousand (and a break opportunity between each).
        const qsizetype shown = limit > 0 || !wraps ? qMax(1, limit) : 0;
        const qsizetype bound = shown > 0 ? (shown + 1) * 20000 : 3 * qsizetype(Label::kMaximumCharacters);
        QVERIFY2(shaped > 0 && shaped <= bound, qPrintable(QStringLiteral("%1 shaped, bound %2").arg(shaped).arg(bound)));
        // (the lines the paint drew: as many as fit the label)
        const QStringList lines = label.linesForWidth(width, qMax(1, int(height / label.lineHeight() + 0.05)));
        QVERIFY(!lines.isEmpty());
        QVERIFY(lines.first().startsWith(QStringLiteral("张三")));
        QVERIFY(lines.last().endsWith(kEllipsis));
        // A repaint shapes nothing again.
        label.render(&screen, QPoint(), QRegion(screen.rect()), QWidget::DrawChildren);
        QCOMPARE(label.shapedCharacters(), shaped);
    }

    // A paint of a small part of a long label draws only the lines that part meets, from the
    // lines laid out before: nothing is shaped again, and the part looks as in a whole paint.
    void paintOfASmallRectangleDrawsOnlyTheLinesItMeets()
    {
        TestEnvironment env;
        QString text;
        for (int i = 0; i < 300; ++i)
            text += QStringLiteral("第%1行的评价内容\n").arg(i);
        Label label(text);
        label.setFont(textFont());
        label.setWordWrap(true);
        label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        const int width = 200;
        label.resize(width, label.heightForWidth(width));
        const QImage whole = InkPicture::onWhite(&label);
        QCOMPARE(label.paintedLines(), 301);
        const int passes = label.layoutPasses();
        const qsizetype shaped = label.shapedCharacters();

        const int lineSpacing = int(std::ceil(label.lineHeight()));
        const QRect part(0, 150 * lineSpacing, width, lineSpacing);
        QImage image(label.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        label.render(&image, part.topLeft(), QRegion(part), QWidget::DrawChildren);
        QVERIFY2(label.paintedLines() <= 4, qPrintable(QString::number(label.paintedLines())));
        QCOMPARE(label.layoutPasses(), passes);
        QCOMPARE(label.shapedCharacters(), shaped);
        QCOMPARE(image.copy(part), whole.copy(part));
    }

    // Marks stacked on a letter reach into the lines above and below it: a paint of a small
    // rectangle draws the line beside it too, so those marks look as in a whole paint.
    void marksReachingIntoTheNextLineArePaintedWithIt()
    {
        TestEnvironment env;
        PhoneFont::install();
        const QString marked = QStringLiteral("a") + QString(4, QChar(0x0308)) + QStringLiteral(" e")
                               + QString(4, QChar(0x0323)) + QStringLiteral(" 评价");
        const auto labelOf = [](const QString &middle) {
            const QString text = QStringLiteral("第一行的评价\n") + middle + QStringLiteral("\n第三行的评价");
            auto label = std::make_unique<Label>(text);
            label->setFont(textFont());
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->resize(200, label->heightForWidth(200));
            return label;
        };
        const auto label = labelOf(marked);
        QCOMPARE(label->linesForWidth(200).size(), 3);
        const QImage whole = InkPicture::onWhite(label.get());
        const QImage unmarked = InkPicture::onWhite(labelOf(QStringLiteral("a e 评价")).get());
        const int lineSpacing = int(std::floor(label->lineHeight()));
        for (const int line : {0, 2}) {
            // (inside that line: no row of the middle line's own)
            const QRect part(0, int(std::ceil(line * label->lineHeight())) + 1, 200, lineSpacing - 2);
            // (the marks of the middle line do reach into this one)
            QVERIFY(whole.copy(part) != unmarked.copy(part));
            QImage image(label->size(), QImage::Format_ARGB32);
            image.fill(Qt::white);
            label->render(&image, part.topLeft(), QRegion(part), QWidget::DrawChildren);
            QCOMPARE(image.copy(part), whole.copy(part));
        }
    }

    // A line's ink that reaches past its line (the dots under an Arabic letter beside a code
    // in brackets, a stack of marks) is drawn whole by a label with room for that ink: moved
    // inside by whole pixels, as the same line drawn in a tall label looks.
    void inkThatFitsTheLabelIsDrawnWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<int>("alignment");
        const QString arabic =
            QStringLiteral("\u2068\u0645\u062D\u0645\u062F \u0639\u0644\u064A\u2069(\u2068B20003\u2069)");
        const int centred = Qt::AlignLeft | Qt::AlignVCenter;
        QTest::newRow("Arabic name, 14 px") << arabic << 14 << centred;
        QTest::newRow("Arabic name, 16 px") << arabic << 16 << centred;
        QTest::newRow("Arabic name, 13 px, at the top") << arabic << 13 << int(Qt::AlignLeft | Qt::AlignTop);
        QTest::newRow("marks above")
            << QStringLiteral("a") + QString(3, QChar(0x0308)) + QStringLiteral("(B1)") << 15 << centred;
        QTest::newRow("marks below, at the bottom")
            << QStringLiteral("e") + QString(3, QChar(0x0323)) + QStringLiteral("(B1)") << 15
            << int(Qt::AlignLeft | Qt::AlignBottom);
    }
    void inkThatFitsTheLabelIsDrawnWhole()
    {
        QFETCH(QString, text);
        QFETCH(int, pixelSize);
        QFETCH(int, alignment);
        TestEnvironment env;
        PhoneFont::install();
        Label tall(text);
        tall.setFont(textFont(pixelSize));
        tall.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        tall.resize(300, 80);
        const QImage unclipped = InkPicture::onWhite(&tall);
        const auto [top, bottom] = inkRows(unclipped);
        QVERIFY(top > 0 && bottom < 79);
        const int inkHeight = bottom - top + 1;
        for (const int room : {inkHeight, inkHeight + 1}) {
            Label label(text);
            label.setFont(tall.font());
            label.setAlignment(Qt::Alignment(alignment));
            label.resize(300, room);
            const QImage image = InkPicture::onWhite(&label);
            const auto [shownTop, shownBottom] = inkRows(image);
            const int shownHeight = shownBottom - shownTop + 1;
            QVERIFY2(shownHeight == inkHeight, qPrintable(QStringLiteral("%1 rows of ink in %2, %3 unclipped")
                                                              .arg(shownHeight)
                                                              .arg(room)
                                                              .arg(inkHeight)));
            QCOMPARE(image.copy(0, shownTop, 300, inkHeight), unclipped.copy(0, top, 300, inkHeight));
        }
    }

    // A label as wide as its size hint shows the line the hint measured, and one given the
    // width of what it shows within some room shows just that: a long name cut to its first
    // characters and "…", trailing spaces or not, never "…" alone.
    void labelAsWideAsItsMeasureShowsWhatItMeasured_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("name and 2,000 spaces") << QStringLiteral("名") + QString(2000, QLatin1Char(' '));
        QTest::newRow("two characters and 2,000 spaces") << QStringLiteral("小明") + QString(2000, QLatin1Char(' '));
        QTest::newRow("name and 300 spaces") << QStringLiteral("名") + QString(300, QLatin1Char(' '));
        QTest::newRow("letters and 2,000 spaces") << QStringLiteral("Ab") + QString(2000, QLatin1Char(' '));
        QTest::newRow("a long name") << longText(QStringLiteral("一个很长的会员名字"), 3000);
        QTest::newRow("a short name") << QStringLiteral("小明");
    }
    void labelAsWideAsItsMeasureShowsWhatItMeasured()
    {
        QFETCH(QString, text);
        TestEnvironment env;
        PhoneFont::install();
        Label label(text);
        label.setFont(textFont(13));
        label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        const int hint = label.sizeHint().width();
        const QStringList measured = label.linesForWidth(hint);
        QCOMPARE(measured.size(), 1);
        QVERIFY2(measured.first().startsWith(text.left(1)), qPrintable(measured.first()));
        for (const int room : {40, 120, 200, 375}) {
            const int width = label.shownWidth(room);
            QVERIFY(width <= room);
            const QStringList shown = label.linesForWidth(room);
            QCOMPARE(label.linesForWidth(width), shown);
            QVERIFY2(shown.first().startsWith(text.left(1)), qPrintable(shown.first()));
            QCOMPARE(shown.first().endsWith(kEllipsis), Label::lineWidth(text, label.font()) > room);
            label.resize(width, 20);
            const int right = InkPicture::inkRight(InkPicture::onWhite(&label));
            QVERIFY2(right >= width - 4, qPrintable(QStringLiteral("ink to %1 of %2").arg(right).arg(width)));
        }
    }

    // A label and a chat bubble show the same head of a text past the limit: its first
    // kMaximumCharacters characters, an emoji counting once, cut between graphemes (inside one
    // only when it is longer than kLongestGraphemeCut characters) and never inside a
    // surrogate pair.
    void headOfALongTextIsCutAlikeInALabelAndABubble_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("head"); // in UTF-16 units; -1: the whole text
        QTest::addColumn<bool>("linesFit"); // false: a grapheme wider than any line
        constexpr int most = Label::kMaximumCharacters;
        QTest::newRow("a letter under 200,000 marks outside the BMP")
            << QStringLiteral("a") + longText(QStringLiteral("\U0001D167"), 400000) << 1 + 2 * (most - 1) << false;
        QTest::newRow("a skin tone at the cut")
            << QString(most - 1, QLatin1Char('a')) + QStringLiteral("\U0001F44D\U0001F3FDtail") << most - 1 << true;
        QTest::newRow("a family at the cut")
            << QString(most - 2, QLatin1Char('a')) + QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467tail")
            << most - 2 << true;
        QTest::newRow("60,000 emoji") << longText(QStringLiteral("\U0001F600"), 120000) << -1 << true;
        QTest::newRow("100,001 emoji") << longText(QStringLiteral("\U0001F600"), 2 * (most + 1)) << 2 * most << true;
        QTest::newRow("100,001 letters") << QString(most + 1, QLatin1Char('a')) << most << true;
    }
    void headOfALongTextIsCutAlikeInALabelAndABubble()
    {
        QFETCH(QString, text);
        QFETCH(int, head);
        QFETCH(bool, linesFit);
        TestEnvironment env;
        const QString shownHead = head < 0 ? text : text.left(head);
        QCOMPARE(Label::shownHeadLength(text), shownHead.size());
        QCOMPARE(MessagesCellTextView::shownText(text), head < 0 ? text : shownHead + kEllipsis);

        Label label(text);
        label.setFont(textFont());
        label.setWordWrap(true);
        const QStringList lines = label.linesForWidth(300);
        for (const QString &line : lines)
            QVERIFY2(QStringView(line).isValidUtf16(), qPrintable(QStringLiteral("a line of %1").arg(line.size())));
        // The lines show the head, the last one ending in "…" where that room is needed.
        QString joined = lines.join(QString());
        QCOMPARE(joined.endsWith(kEllipsis), head >= 0);
        if (head >= 0)
            joined.chop(1);
        QVERIFY(shownHead.startsWith(joined));
        if (head < 0)
            QVERIFY(joined == text);
        else if (linesFit)
            QVERIFY2(joined.size() > shownHead.size() - 40, qPrintable(QString::number(joined.size())));
    }

    // A line cut inside an isolate or a right-to-left embedding closes it before its "…", so
    // the "…" ends the line at its right end, not inside the right-to-left run.
    void ellipsisAfterARightToLeftRunEndsTheLine_data()
    {
        QTest::addColumn<QString>("text");
        const QString hebrew = QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD \u05D0\u05E8\u05D5\u05DA \u05DE\u05D0\u05D5\u05D3 \u05DE\u05D0\u05D5\u05D3");
        QTest::newRow("isolate") << QStringLiteral("ab \u2067") + hebrew + QStringLiteral("\u2069(A10021)");
        QTest::newRow("first-strong isolate") << QStringLiteral("ab \u2068") + hebrew + QStringLiteral("\u2069(A10021)");
        QTest::newRow("embedding") << QStringLiteral("ab \u202B") + hebrew + QStringLiteral("\u202C(A10021)");
        QTest::newRow("override") << QStringLiteral("ab \u202E") + hebrew + QStringLiteral("\u202C(A10021)");
    }
    void ellipsisAfterARightToLeftRunEndsTheLine()
    {
        QFETCH(QString, text);
        TestEnvironment env;
        Label label(text);
        Label dots{QString(kEllipsis)};
        for (Label *each : {&label, &dots}) {
            each->setFont(textFont());
            each->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }
        label.resize(110, 30);
        dots.resize(110, 30);
        QVERIFY(label.linesForWidth(110).first().endsWith(kEllipsis));
        const QImage dotsImage = InkPicture::onWhite(&dots);
        const int dotsRight = InkPicture::inkRight(dotsImage);
        const auto [dotsTop, dotsBottom] = inkRows(dotsImage);
        int dotsLeft = 0;
        while (dotsLeft < dotsRight && inkRows(dotsImage.copy(dotsLeft, 0, 1, 30)).first < 0)
            ++dotsLeft;
        // The last columns of the line's ink are those of a "…": dots, no letter above them.
        const QImage image = InkPicture::onWhite(&label);
        const int right = InkPicture::inkRight(image);
        const QImage end = image.copy(right - (dotsRight - dotsLeft), 0, dotsRight - dotsLeft + 1, 30);
        const auto [top, bottom] = inkRows(end);
        QVERIFY2(top >= dotsTop - 1 && bottom <= dotsBottom + 1,
                 qPrintable(QStringLiteral("ink rows %1-%2, dots %3-%4").arg(top).arg(bottom).arg(dotsTop).arg(dotsBottom)));
    }

    // A letter no font draws shows as "□", which has no direction of its own; the word keeps
    // the direction of its letters, so words show in the order they have with the font: the
    // line's left end shows what `left` shows drawn alone.
    void boxedWordsKeepTheirOrder_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("left");
        const QString arabic = QStringLiteral("\u0645\u062D\u0645\u062F");
        const QString hebrew = QStringLiteral("\u05E9\u05DC\u05D5\u05DD");
        const QString thai = QStringLiteral("\u0E20\u0E32\u0E29\u0E32");
        const QString boxes(4, QChar(0x25A1));
        // The Thai word first: a left-to-right line, its boxes left of the Arabic.
        QTest::newRow("Thai, then Arabic") << thai + u' ' + arabic << boxes;
        QTest::newRow("Devanagari with a mark, then Arabic")
            << QStringLiteral("\u0930\u093E\u092E ") + arabic << QString(2, QChar(0x25A1));
        // Right-to-left lines: the Thai word stays with the Latin of its direction.
        QTest::newRow("Arabic, then Thai and Latin") << arabic + u' ' + thai + QStringLiteral(" abc")
                                                     << boxes + QStringLiteral(" abc");
        QTest::newRow("Hebrew, then Thai and Latin") << hebrew + u' ' + thai + QStringLiteral(" abc")
                                                     << boxes + QStringLiteral(" abc");
        QTest::newRow("Arabic, then a word partly boxed") << arabic + QStringLiteral(" abc") + thai
                                                          << QStringLiteral("abc") + boxes;
        // Right-to-left scripts without a font: the line stays right to left.
        QTest::newRow("Syriac, then Latin") << QStringLiteral("\u072B\u0720\u0721\u0710 abc") << QStringLiteral("abc");
        QTest::newRow("Adlam, then Latin") << QStringLiteral("\U0001E900\U0001E901\U0001E902 abc") << QStringLiteral("abc");
    }
    void boxedWordsKeepTheirOrder()
    {
        QFETCH(QString, text);
        QFETCH(QString, left);
        TestEnvironment env;
        PhoneFont::install();
        Label label(text);
        Label alone(left);
        for (Label *each : {&label, &alone}) {
            each->setFont(textFont());
            each->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            each->resize(300, 40);
        }
        // The suite's fonts draw none of these scripts but Arabic and Hebrew.
        QVERIFY(Label::withDrawableCharacters(text, label.font()).contains(QChar(0x25A1)));
        const int width = int(std::ceil(Label::lineWidth(left, alone.font())));
        const QList<double> shown = columnInk(InkPicture::onWhite(&label), width);
        const QList<double> expected = columnInk(InkPicture::onWhite(&alone), width);
        for (int x = 0; x < width; ++x) {
            QVERIFY2(std::abs(shown.at(x) - expected.at(x)) < 0.5,
                     qPrintable(QStringLiteral("column %1: ink %2, %3 drawn alone").arg(x).arg(shown.at(x)).arg(expected.at(x))));
        }
    }

    // The marks that keep a boxed word's direction take no room: a line of boxed words is cut,
    // wrapped and ended in "…" as a line of as many plain boxes is.
    void boxedTextIsCutAsPlainBoxesAre_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("boxes"); // the text in plain boxes, as far as it is cut
        QTest::addColumn<bool>("wraps");
        const QString arabic = QStringLiteral(" \u0645\u062D\u0645\u062F");
        const QString thai = QStringLiteral("\u0E20\u0E32\u0E29\u0E32 \u0E44\u0E17\u0E22 ").repeated(3);
        const QString thaiBoxes = QStringLiteral("\u25A1\u25A1\u25A1\u25A1 \u25A1\u25A1\u25A1 ").repeated(3);
        const QString devanagari = QStringLiteral("\u0930\u093E\u092E \u0936\u0930\u094D\u092E\u093E ").repeated(3);
        const QString devanagariBoxes = QStringLiteral("\u25A1\u25A1 \u25A1\u25A1\u25A1 ").repeated(3);
        QTest::newRow("Thai, one line") << thai + arabic << thaiBoxes << false;
        QTest::newRow("Thai, two lines") << thai + arabic << thaiBoxes << true;
        QTest::newRow("Devanagari with marks, one line") << devanagari + arabic << devanagariBoxes << false;
        QTest::newRow("Devanagari with marks, two lines") << devanagari + arabic << devanagariBoxes << true;
    }
    void boxedTextIsCutAsPlainBoxesAre()
    {
        QFETCH(QString, text);
        QFETCH(QString, boxes);
        QFETCH(bool, wraps);
        TestEnvironment env;
        PhoneFont::install();
        // What follows the boxes never shows at these widths: Latin keeps the plain line left to right.
        Label label(text);
        Label plain(boxes + QStringLiteral("abcd"));
        for (Label *each : {&label, &plain}) {
            each->setFont(textFont());
            each->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            each->setWordWrap(wraps);
            each->setNumberOfLines(2);
        }
        const int widest = int(Label::lineWidth(boxes, label.font())) / (wraps ? 2 : 1);
        for (int width = 12; width < widest; width += 5) {
            for (Label *each : {&label, &plain})
                each->resize(width, 2 * int(std::ceil(each->lineHeight())) + 4);
            const QImage shown = InkPicture::onWhite(&label);
            QVERIFY2(shown == InkPicture::onWhite(&plain),
                     qPrintable(QStringLiteral("%1 wide: %2, plain: %3")
                                    .arg(width)
                                    .arg(label.linesForWidth(width).join(u'|'), plain.linesForWidth(width).join(u'|'))));
        }
    }

    void rightToLeftTextRunsRightToLeft()
    {
        TestEnvironment env;
        // A Hebrew name with a number: read right to left, the number stands at the left end.
        Label name(QStringLiteral("\u05E9\u05DC\u05D5\u05DD 123"));
        Label number(QStringLiteral("123"));
        for (Label *each : {&name, &number}) {
            each->setFont(textFont());
            each->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            each->resize(200, 30);
        }
        const int numberWidth = int(QFontMetricsF(number.font()).horizontalAdvance(number.text()));
        const QImage shownName = InkPicture::onWhite(&name).copy(0, 0, numberWidth, 30);
        QCOMPARE(shownName, InkPicture::onWhite(&number).copy(0, 0, numberWidth, 30));
    }

    void richTextAndPicturesAreDrawnAsQLabelDrawsThem()
    {
        TestEnvironment env;
        const QString html = QStringLiteral("共 <font color=\"#ff0000\">12</font> 张");
        Label rich(html);
        QLabel plainRich(html);
        QImage picture(20, 20, QImage::Format_ARGB32);
        picture.fill(Qt::blue);
        Label image;
        QLabel plainImage;
        image.setPixmap(QPixmap::fromImage(picture));
        plainImage.setPixmap(QPixmap::fromImage(picture));
        for (QLabel *each : {static_cast<QLabel *>(&rich), &plainRich, static_cast<QLabel *>(&image), &plainImage}) {
            each->setFont(textFont());
            each->resize(120, 30);
        }
        QVERIFY(!rich.drawsPlainText());
        QCOMPARE(InkPicture::onWhite(&rich), InkPicture::onWhite(&plainRich));
        QCOMPARE(InkPicture::onWhite(&image), InkPicture::onWhite(&plainImage));
    }
};

REGISTER_TEST(LabelTest);
#include "LabelTest.moc"
