#include "Label.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <memory>
#include <cmath>
#include <limits>
#include <optional>

namespace {
const QChar kEllipsis(0x2026);
// Zero-width marks as strong as a left-to-right and a right-to-left letter.
const QChar kLeftToRightMark(0x200E);
const QChar kRightToLeftMark(0x200F);

QString chopLineEnd(QString line)
{
    while (!line.isEmpty() && line.back() == QChar::LineSeparator)
        line.chop(1);
    return line;
}

struct Range
{
    int start;
    int length;
};

// Where the character at `at` ends: after both halves of a surrogate pair.
qsizetype characterEnd(QStringView text, qsizetype at)
{
    const bool pair = text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate();
    return at + (pair ? 2 : 1);
}

// `at`, or one unit less where it would split a surrogate pair.
qsizetype betweenCharacters(QStringView text, qsizetype at)
{
    if (at > 0 && at < text.size() && text.at(at - 1).isHighSurrogate() && text.at(at).isLowSurrogate())
        return at - 1;
    return at;
}

// Where a head of `text` cut at `at` ends: at the grapheme boundary at or before it (0 when
// the first grapheme runs past it), but inside a grapheme longer than
// Label::kLongestGraphemeCut characters at `at`, between two characters.
qsizetype headEnd(QStringView text, qsizetype at)
{
    if (at <= 0 || at >= text.size())
        return qBound<qsizetype>(0, at, text.size());
    at = betweenCharacters(text, at);
    // A boundary depends on what precedes it and on the whole character after it.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.left(characterEnd(text, at)));
    finder.setPosition(at);
    if (finder.isAtBoundary())
        return at;
    const qsizetype previous = qMax<qsizetype>(0, finder.toPreviousBoundary());
    int inside = 0;
    for (qsizetype i = previous; i < at && inside <= Label::kLongestGraphemeCut; i = characterEnd(text, i))
        ++inside;
    return inside > Label::kLongestGraphemeCut ? at : previous;
}

// Characters given to text shaping by the label's layouts, so a label can count its own.
qsizetype shapedSoFar = 0;

// A line width no text reaches (QTextLine keeps widths in 26.6 fixed point).
constexpr double kUnboundedWidth = std::numeric_limits<int>::max() / 256.0;

// One line of `text`, shaped once and kept for drawing: the layout a line is measured with
// is the one it is drawn from. QTextLayout shows every character, U+009C too (QPainter
// and QFontMetricsF read it as the separator of a text's length variants).
std::shared_ptr<QTextLayout> oneLineLayout(const QString &text, const QFont &font,
                                           Qt::LayoutDirection direction = Qt::LayoutDirectionAuto)
{
    auto layout = std::make_shared<QTextLayout>(text, font);
    layout->setCacheEnabled(true); // the glyphs stay for every paint
    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(direction);
    layout->setTextOption(option);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    if (line.isValid())
        line.setLineWidth(kUnboundedWidth);
    layout->endLayout();
    shapedSoFar += text.size();
    return layout;
}

double advanceOf(const QTextLayout &layout)
{
    return layout.lineCount() > 0 ? layout.lineAt(0).horizontalAdvance() : 0.0;
}

// Scripts the phone's own face draws: a character of them that no font has draws as a box
// as wide as a letter, never over its neighbours, so they are not looked up one by one.
bool isPhoneFaceScript(QChar::Script script)
{
    switch (script) {
    case QChar::Script_Unknown:
    case QChar::Script_Inherited:
    case QChar::Script_Common:
    case QChar::Script_Latin:
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
    case QChar::Script_Bopomofo:
        return true;
    default:
        return false;
    }
}

// Whether some installed font draws `c`, laid out on its own in `probe`: else the toolkit draws
// a box of no font (a script without any) or the missing glyph of one.
bool labelDrawsCharacter(char32_t c, const QFont &probe)
{
    QTextLayout layout(QString::fromUcs4(&c, 1), probe);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun &run : layout.glyphRuns()) {
        if (run.rawFont().fontTable("head").isEmpty()) // the box that stands in for a font
            return false;
        const QList<quint32> glyphs = run.glyphIndexes();
        if (std::find(glyphs.cbegin(), glyphs.cend(), 0u) != glyphs.cend())
            return false;
    }
    return true;
}

// The zero-width mark as strong as a letter of direction `direction` (a right-to-left one for
// Arabic letters too: the phone's faces draw no U+061C, which would take another font into the
// line); null for a character of no strong direction.
QChar directionMark(QChar::Direction direction)
{
    switch (direction) {
    case QChar::DirL:
        return kLeftToRightMark;
    case QChar::DirR:
    case QChar::DirAL:
        return kRightToLeftMark;
    default:
        return {};
    }
}

// Whether `c` stands inside a word without a direction of its own: a mark, a joiner.
bool continuesRun(char32_t c)
{
    const QChar::Direction direction = QChar::direction(c);
    return direction == QChar::DirNSM || direction == QChar::DirBN;
}

bool isDirectionMark(QChar c)
{
    return c == kLeftToRightMark || c == kRightToLeftMark;
}

bool isBidiControl(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E || u == 0x200F
           || u == 0x061C;
}

} // namespace

qsizetype Label::shownHeadLength(QStringView text)
{
    if (text.size() <= kMaximumCharacters)
        return text.size();
    qsizetype at = 0; // where the first character past the limit starts
    for (int characters = 0; characters < kMaximumCharacters && at < text.size(); ++characters)
        at = characterEnd(text, at);
    return at >= text.size() ? text.size() : headEnd(text, at);
}

QString Label::withDrawableCharacters(const QString &text, const QFont &font)
{
    // What each character draws as, per family and style (the size changes nothing of it).
    static QHash<QFont, QHash<char32_t, bool>> drawnByFont;
    QFont probe;
    QHash<char32_t, bool> *drawn = nullptr;
    QString result;
    qsizetype copied = 0; // what of `text` is in `result` already, once something is replaced
    QChar open; // the mark that opened the run of boxes being written, null when none is open
    const auto closeRun = [&] {
        if (!open.isNull())
            result += open;
        open = QChar();
    };
    for (qsizetype i = 0; i < text.size();) {
        char32_t c = text.at(i).unicode();
        qsizetype units = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            units = 2;
        }
        bool replaced = false;
        if (c >= 0x0370 && !isPhoneFaceScript(QChar::script(c))) {
            if (!drawn) {
                probe = font;
                probe.setPixelSize(16);
                drawn = &drawnByFont[probe];
            }
            auto known = drawn->constFind(c);
            if (known == drawn->constEnd())
                known = drawn->insert(c, labelDrawsCharacter(c, probe));
            replaced = !known.value();
        }
        if (replaced) {
            if (result.isNull())
                result.reserve(text.size() + 16);
            result += QStringView(text).mid(copied, i - copied);
            copied = i + units;
            const QChar::Category category = QChar::category(c);
            const bool mark = category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
                              || category == QChar::Mark_Enclosing;
            if (!mark) {
                // "□" has no direction: marks of the letter's strength around its run keep the word's order.
                const QChar strength = directionMark(QChar::direction(c));
                if (strength != open) {
                    closeRun();
                    if (!strength.isNull())
                        result += strength;
                    open = strength;
                }
            }
            result += mark ? QChar(0x2060) : QChar(0x25A1);
            if (units == 2)
                result += QChar(0x2060);
        } else if (!open.isNull() && !continuesRun(c)) {
            result += QStringView(text).mid(copied, i - copied);
            copied = i;
            closeRun();
        }
        i += units;
    }
    if (result.isNull())
        return text;
    result += QStringView(text).mid(copied);
    closeRun();
    return result;
}

QString Label::withBreakOpportunities(const QString &text, QList<qsizetype> *inserted)
{
    if (inserted)
        inserted->clear();
    if (text.size() <= kLongRun)
        return text;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    std::optional<QTextBoundaryFinder> graphemes; // only where a long run needs one
    QString result;
    qsizetype copied = 0;
    qsizetype runStart = 0;
    while (runStart < text.size()) {
        qsizetype runEnd = breaks.toNextBoundary();
        if (runEnd < 0)
            runEnd = text.size();
        if (runEnd - runStart > kLongRun) {
            if (!graphemes) {
                graphemes.emplace(QTextBoundaryFinder::Grapheme, text);
                result.reserve(text.size() + text.size() / 2);
            }
            graphemes->setPosition(runStart);
            for (qsizetype at = graphemes->toNextBoundary(); at > 0 && at < runEnd; at = graphemes->toNextBoundary()) {
                result += QStringView(text).mid(copied, at - copied);
                if (inserted)
                    inserted->append(result.size());
                result += QChar(0x200B);
                copied = at;
            }
        }
        runStart = runEnd;
    }
    if (copied == 0)
        return text;
    result += QStringView(text).mid(copied);
    return result;
}

QString Label::bidiClosers(QStringView text)
{
    QString open;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case 0x202A: case 0x202B: case 0x202D: case 0x202E: // embeddings and overrides
            open += QChar(0x202C);
            break;
        case 0x202C: // an embedding's end closes nothing past an isolate
            if (!open.isEmpty() && open.back() == QChar(0x202C))
                open.chop(1);
            break;
        case 0x2066: case 0x2067: case 0x2068: // isolates
            open += QChar(0x2069);
            break;
        case 0x2069: { // an isolate's end closes the embeddings inside it too
            const qsizetype isolate = open.lastIndexOf(QChar(0x2069));
            if (isolate >= 0)
                open.truncate(isolate);
            break;
        }
        default:
            break;
        }
    }
    std::reverse(open.begin(), open.end());
    return open;
}
QString Label::withLineSeparators(const QString &text)
{
    QString result = text;
    result.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    result.replace(QLatin1Char('\n'), QChar::LineSeparator);
    result.replace(QLatin1Char('\r'), QChar::LineSeparator);
    result.replace(QChar::ParagraphSeparator, QChar::LineSeparator);
    return result;
}

Label::Label(QWidget *parent, Qt::WindowFlags flags)
    : QLabel(parent, flags)
{
}

Label::Label(const QString &text, QWidget *parent, Qt::WindowFlags flags)
    : QLabel(text, parent, flags)
{
}

Label::~Label() = default;

void Label::setNumberOfLines(int lines)
{
    lines = qMax(0, lines);
    if (lines == m_numberOfLines)
        return;
    m_numberOfLines = lines;
    updateGeometry();
    update();
}

bool Label::drawsPlainText() const
{
    if (text().isEmpty() || buddy())
        return false;
    // Links matter only to rich text; selectable text is QLabel's to draw.
    if (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable))
        return false;
    switch (textFormat()) {
    case Qt::PlainText:
        return true;
    case Qt::AutoText:
        return !Qt::mightBeRichText(text());
    default:
        return false;
    }
}

qsizetype Label::maximumLineLength(double width)
{
    // Far more than any line of visible text holds (a point per grapheme, four marks on each).
    return 4 * qsizetype(std::ceil(qMax(0.0, width))) + kLongRun;
}

namespace {
// The one elision rule (see Label::elideTail), returning the layout of the line it shows.
std::shared_ptr<QTextLayout> elidedLine(const QString &text, const QFont &font, double width, bool more,
                                        Qt::LayoutDirection direction)
{
    const QFontMetricsF metrics(font);
    // Only a head of the text that is twice as wide as the line, or as long as a line can
    // be, is measured: a cut at `width` falls inside it.
    const qsizetype bound = Label::maximumLineLength(width);
    for (qsizetype length = 128; length < text.size(); length *= 2) {
        qsizetype end = headEnd(text, length);
        if (end <= 0) {
            if (length < bound)
                continue;
            end = betweenCharacters(text, length); // one grapheme longer than any line: it is cut inside
        }
        const QString head = text.left(end);
        if (end >= bound || advanceOf(*oneLineLayout(head, font, direction)) > 2 * width + metrics.height())
            return elidedLine(head, font, width, true, direction);
    }
    // A line that fits is shown whole, every character of it.
    if (!more) {
        auto whole = oneLineLayout(text, font, direction);
        if (advanceOf(*whole) <= width)
            return whole;
    }
    QString kept;
    std::shared_ptr<QTextLayout> shown;
    if (more) {
        shown = oneLineLayout(text + Label::bidiClosers(text) + kEllipsis, font, direction);
        if (advanceOf(*shown) <= width)
            kept = text; // text left over: the "…" follows what fits, even when the line itself fits
        else
            shown.reset();
    }
    if (!shown) {
        // Qt's own cut, of the whole line (not its first length variant): linear in the text,
        // never inside a grapheme. Its "…" may be followed by the direction marks it cut away.
        const QString cut =
            metrics.elidedText(more ? text + kEllipsis : text, Qt::ElideRight, width, Qt::TextLongestVariant);
        shapedSoFar += text.size();
        qsizetype end = cut.size();
        while (end > 0 && isBidiControl(cut.at(end - 1)))
            --end;
        if (end > 0 && cut.at(end - 1) == kEllipsis)
            kept = cut.left(end - 1);
        else if (!more && !cut.isEmpty())
            return oneLineLayout(cut, font, direction); // Qt finds it fits after all
        // Else too narrow for anything but the "…".
        // Qt keeps a grapheme only while the "…" leaves room to spare, and measures marks and
        // joined scripts apart from what they join: the graphemes after its cut that still fit
        // with the "…" as this line is laid out (one that fits exactly among them) are kept too.
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
        for (int step = 0; step < 4 && kept.size() < text.size(); ++step) {
            graphemes.setPosition(kept.size());
            const qsizetype next = graphemes.toNextBoundary();
            if (next <= kept.size() || next >= text.size())
                break;
            const QString longer = text.left(next);
            auto candidate = oneLineLayout(longer + Label::bidiClosers(longer) + kEllipsis, font, direction);
            if (advanceOf(*candidate) > width)
                break;
            kept = longer;
            shown = std::move(candidate);
        }
    }
    // Spaces just before the "…" say nothing, nor the marks that open a run of boxes after them;
    // leading spaces stay as the text has them.
    const qsizetype keptBefore = kept.size();
    for (qsizetype at = kept.size(); at > 0 && (kept.at(at - 1).isSpace() || isDirectionMark(kept.at(at - 1)));) {
        if (kept.at(--at).isSpace())
            kept.truncate(at);
    }
    if (!shown || kept.size() != keptBefore)
        shown = oneLineLayout(kept + Label::bidiClosers(kept) + kEllipsis, font, direction);
    // Qt measures its cut as one run; drawn as laid out the line may come out a little wider.
    while (!kept.isEmpty() && advanceOf(*shown) > width) {
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, kept);
        graphemes.toEnd();
        kept.truncate(qMax<qsizetype>(0, graphemes.toPreviousBoundary()));
        shown = oneLineLayout(kept + Label::bidiClosers(kept) + kEllipsis, font, direction);
    }
    return shown;
}

// A line narrower than a box holds one box, too wide for it, as any line holds one grapheme;
// the zero-width mark before the box is no grapheme to fill a line alone.
void takeTheBoxAlong(QTextLine &line, const QString &text)
{
    const qsizetype start = line.textStart();
    const qsizetype end = start + line.textLength();
    if (end <= start || end >= text.size())
        return;
    for (qsizetype at = start; at < end; ++at) {
        if (!isDirectionMark(text.at(at)))
            return;
    }
    // The grapheme after the marks, looked for only as far as a grapheme is kept whole.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme,
                                  QStringView(text).mid(end, 2 * Label::kLongestGraphemeCut + 2));
    const qsizetype next = betweenCharacters(text, end + graphemes.toNextBoundary());
    if (next > end) // (a line as wide as it is told holds nothing wider than that)
        line.setNumColumns(int(next - start), kUnboundedWidth);
}

// What a label shows of `text`, as it draws it: its head (Label::shownHeadLength), every
// character drawable, line breaks as QTextLayout takes them.
QString shownHead(const QString &text, const QFont &font, bool *leftOver)
{
    const qsizetype length = Label::shownHeadLength(text);
    *leftOver = length < text.size();
    const QString head = *leftOver ? text.left(length) : text;
    return Label::withDrawableCharacters(Label::withLineSeparators(head), font);
}
} // namespace

QString Label::elideTail(const QString &text, const QFont &font, double width, bool more)
{
    return elidedLine(withDrawableCharacters(text, font), font, width, more, Qt::LayoutDirectionAuto)->text();
}

double Label::lineWidth(const QString &text, const QFont &font)
{
    return advanceOf(*oneLineLayout(withDrawableCharacters(text, font), font));
}

QList<Label::Line> Label::layOut(const QString &text, const QFont &font, double width, bool wraps, int maxLines)
{
    QList<Line> lines;
    if (text.isEmpty())
        return lines;
    width = qMax(1.0, width);
    maxLines = qMax(0, maxLines);
    bool leftOver = false;
    const QString laidText = shownHead(text, font, &leftOver);
    const Qt::LayoutDirection direction = laidText.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    // The last line shown, when text is left over: the rest of its hard line, then "…".
    const auto lastLine = [&](qsizetype start) {
        const qsizetype lineEnd = laidText.indexOf(QChar::LineSeparator, start);
        const bool more = lineEnd >= 0 ? lineEnd + 1 < laidText.size() : leftOver;
        auto layout = elidedLine(laidText.mid(start, lineEnd >= 0 ? lineEnd - start : -1), font, width, more, direction);
        lines.append(Line{layout, 0, layout->text()});
    };

    if (!wraps) {
        // Each hard line is one line of its own: the cut measures only what shows.
        for (qsizetype start = 0; start <= laidText.size();) {
            qsizetype end = laidText.indexOf(QChar::LineSeparator, start);
            if (end < 0)
                end = laidText.size();
            if (maxLines > 0 && lines.size() == maxLines - 1 && end < laidText.size()) {
                lastLine(start);
                break;
            }
            if (end >= laidText.size() && leftOver) {
                lastLine(start);
                break;
            }
            auto layout = elidedLine(laidText.mid(start, end - start), font, width, false, direction);
            lines.append(Line{layout, 0, layout->text()});
            if (end >= laidText.size())
                break;
            start = end + 1;
        }
        return lines;
    }

    // Only the head of the text that fills the limit is laid out: growing heads until one
    // more line than shown is complete inside it, or the head holds as many characters as
    // those lines can show. Without a limit the whole text is laid out once.
    const QFontMetricsF metrics(font);
    const double perLine = qMax(1.0, metrics.averageCharWidth() / 4);
    const qsizetype bound = maximumLineLength(width) * (maxLines + 1);
    qsizetype headLength =
        maxLines > 0 ? qMin<qsizetype>(laidText.size(), qsizetype((maxLines + 2) * width / perLine) + 256) : laidText.size();
    QList<qsizetype> inserted;
    // A position in the laid-out head as a position in the text: the inserted spaces taken out.
    const auto inText = [&inserted](qsizetype at) {
        return at - (std::lower_bound(inserted.cbegin(), inserted.cend(), at) - inserted.cbegin());
    };
    std::shared_ptr<QTextLayout> body;
    QList<Range> ranges;
    qsizetype end = 0;
    for (;;) {
        end = headLength < laidText.size() ? headEnd(laidText, headLength) : headLength;
        if (end <= 0)
            end = betweenCharacters(laidText, headLength);
        body = std::make_shared<QTextLayout>(withBreakOpportunities(laidText.left(end), &inserted), font);
        body->setCacheEnabled(true);
        QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setTextDirection(direction);
        body->setTextOption(option);
        shapedSoFar += body->text().size();
        ranges.clear();
        body->beginLayout();
        for (QTextLine line = body->createLine(); line.isValid(); line = body->createLine()) {
            line.setLineWidth(width);
            takeTheBoxAlong(line, body->text());
            line.setPosition(QPointF());
            // (QTextLayout may end a line inside a surrogate pair, in a grapheme too long for any
            // line; the line's text keeps the pair whole on the next line)
            const qsizetype start = betweenCharacters(laidText, inText(line.textStart()));
            const qsizetype end = betweenCharacters(laidText, inText(line.textStart() + line.textLength()));
            ranges.append({int(start), int(end - start)});
            // Lines past the limit are never shown: one more only says that text is left over,
            // and one after it shows that line was not cut short by the head's end.
            if (maxLines > 0 && ranges.size() > maxLines + 1)
                break;
        }
        body->endLayout();
        if (end >= laidText.size() || maxLines == 0 || ranges.size() > maxLines + 1 || end >= bound)
            break;
        headLength = qMin(laidText.size(), qMin(headLength * 4, bound));
    }

    const int shown = maxLines > 0 ? qMin(maxLines, int(ranges.size())) : int(ranges.size());
    const bool cut = shown < ranges.size() || end < laidText.size() || leftOver;
    for (int i = 0; i < shown; ++i) {
        const Range &range = ranges.at(i);
        if (cut && i == shown - 1) {
            lastLine(range.start);
            break;
        }
        QString line = chopLineEnd(laidText.mid(range.start, range.length));
        const int lineEnd = range.start + range.length;
        if (range.length > 0 && lineEnd < laidText.size() && laidText.at(lineEnd - 1) != QChar::LineSeparator) {
            // Spaces where the text wraps take no room at the line's end.
            while (!line.isEmpty() && line.back().isSpace())
                line.chop(1);
        }
        lines.append(Line{body, i, line});
    }
    return lines;
}

QStringList Label::layoutLines(const QString &text, const QFont &font, double width, bool wraps, int maxLines)
{
    QStringList texts;
    for (const Line &line : layOut(text, font, width, wraps, maxLines))
        texts.append(line.text);
    return texts;
}

double Label::lineHeight() const
{
    // Lines follow each other as QTextLayout stacks them, as the text measures do.
    return QFontMetricsF(font()).height();
}

int Label::horizontalPadding() const
{
    const QMargins margins = contentsMargins();
    int padding = margins.left() + margins.right() + 2 * margin();
    int indentation = indent();
    if (indentation < 0 && frameWidth())
        indentation = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin();
    if (indentation > 0 && (alignment() & (Qt::AlignLeft | Qt::AlignRight)))
        padding += indentation;
    return padding;
}

int Label::verticalPadding() const
{
    const QMargins margins = contentsMargins();
    return margins.top() + margins.bottom() + 2 * margin();
}

QRect Label::textRect() const
{
    QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    int indentation = indent();
    if (indentation < 0 && frameWidth())
        indentation = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin();
    if (indentation > 0) {
        const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
        if (align & Qt::AlignLeft)
            area.setLeft(area.left() + indentation);
        if (align & Qt::AlignRight)
            area.setRight(area.right() - indentation);
        if (align & Qt::AlignTop)
            area.setTop(area.top() + indentation);
        if (align & Qt::AlignBottom)
            area.setBottom(area.bottom() - indentation);
    }
    return area;
}

const Label::LaidOut &Label::laidOut(int textWidth, int limit) const
{
    const QString current = text();
    const QFont currentFont = font();
    const bool wraps = wordWrap();
    for (const LaidOut &each : m_laidOut) {
        if (each.width != textWidth || each.wraps != wraps || each.font != currentFont || each.text != current)
            continue;
        // All the lines, when no more than the limit, are the lines at that limit.
        if (each.limit == limit || (each.limit == 0 && limit > 0 && each.lines.size() <= limit))
            return each;
    }
    m_laidOut[1] = std::move(m_laidOut[0]);
    const qsizetype before = shapedSoFar;
    m_laidOut[0] = LaidOut{current, currentFont, textWidth, wraps, limit,
                           layOut(current, currentFont, textWidth, wraps, limit), {}, {}};
    m_shapedCharacters += shapedSoFar - before;
    ++m_layoutPasses;
    return m_laidOut[0];
}

QStringList Label::linesForWidth(int textWidth, int maxLines) const
{
    if (!drawsPlainText())
        return {};
    int limit = m_numberOfLines;
    if (maxLines > 0)
        limit = limit > 0 ? qMin(limit, maxLines) : maxLines;
    QStringList texts;
    for (const Line &line : laidOut(textWidth, limit).lines)
        texts.append(line.text);
    return texts;
}

QSize Label::sizeHint() const
{
    if (!drawsPlainText())
        return QLabel::sizeHint();
    const QString current = text();
    const bool longText = current.size() > 4 * kLongRun;
    const QFont currentFont = font();
    // QLabel measures a character that no font draws as the box it would draw.
    if (m_drawable.text != current || m_drawable.font != currentFont)
        m_drawable = {current, currentFont, !longText && withDrawableCharacters(current, currentFont) != current};
    const bool redrawn = m_drawable.redrawn;
    if (wordWrap() && !longText && !redrawn)
        return QLabel::sizeHint();
    if (m_sizeHint.text != current || m_sizeHint.font != currentFont || m_sizeHint.wraps != wordWrap()
        || m_sizeHint.limit != m_numberOfLines) {
        // The lines as this label draws them, each measured only as far as kWidestLine.
        const QFontMetricsF metrics(currentFont);
        double width = 0;
        int lines = 0;
        const qsizetype before = shapedSoFar;
        if (wordWrap()) {
            // QLabel's width for a wrapped text: some eighty characters.
            width = qMin(metrics.averageCharWidth() * 80, double(maximumWidth() - horizontalPadding()));
            lines = int(laidOut(int(width), m_numberOfLines).lines.size());
        } else {
            bool leftOver = false;
            const QString shown = shownHead(current, currentFont, &leftOver);
            const Qt::LayoutDirection direction = shown.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
            for (qsizetype start = 0; start <= shown.size(); ++lines) {
                if (m_numberOfLines > 0 && lines == m_numberOfLines)
                    break;
                qsizetype end = shown.indexOf(QChar::LineSeparator, start);
                if (end < 0)
                    end = shown.size();
                if (end > start)
                    width = qMax(width, advanceOf(*elidedLine(shown.mid(start, end - start), currentFont, kWidestLine,
                                                              false, direction)));
                start = end + 1;
            }
            m_shapedCharacters += shapedSoFar - before;
        }
        m_sizeHint = LaidOut{current, currentFont, -1, wordWrap(), m_numberOfLines, {}, {}, {}};
        m_sizeHintSize = QSize(int(std::ceil(width)), int(std::ceil(lines * lineHeight())));
    }
    const QSize measured = m_sizeHintSize + QSize(horizontalPadding(), verticalPadding());
    if (longText || redrawn) // measured only as far as a label shows it, as it draws it
        return measured;
    // A line that this label draws wider than QLabel measures it (a script from a fallback
    // font) is given its width, so that a label as wide as its text shows it whole.
    QSize size = QLabel::sizeHint();
    size.setWidth(qMax(size.width(), measured.width()));
    return size;
}

QSize Label::minimumSizeHint() const
{
    // A word too long for a line breaks inside it, so it sets no minimum width.
    const int cap = fontMetrics().horizontalAdvance(QLatin1Char('M')) * 4 + horizontalPadding();
    if (drawsPlainText() && text().size() > 4 * kLongRun) // a long text: measured as far as it shows
        return wordWrap() ? QSize(cap, int(std::ceil(lineHeight())) + verticalPadding()) : sizeHint();
    QSize size = QLabel::minimumSizeHint();
    if (drawsPlainText() && wordWrap())
        size.setWidth(qMin(size.width(), cap));
    return size;
}

int Label::heightForWidth(int width) const
{
    if (!drawsPlainText() || !wordWrap())
        return QLabel::heightForWidth(width);
    const int lines = int(laidOut(width - horizontalPadding(), m_numberOfLines).lines.size());
    return int(std::ceil(lines * lineHeight())) + verticalPadding();
}

int Label::shownWidth(int width) const
{
    width = qMax(0, width);
    const int hint = sizeHint().width();
    if (hint <= width || !drawsPlainText() || wordWrap())
        return qMin(hint, width);
    const int padding = horizontalPadding();
    double widest = 0;
    for (const Line &line : laidOut(width - padding, m_numberOfLines).lines)
        widest = qMax(widest, line.layout->lineAt(line.index).horizontalAdvance());
    return qMin(width, int(std::ceil(widest)) + padding);
}

namespace {
// The pixels the glyph boxes of `line` cover, from the line's origin drawn on a whole pixel:
// each glyph is drawn on the whole-pixel row nearest its baseline. Empty: no ink.
QRect labelInkBoxes(const QTextLine &line)
{
    QRect covered;
    for (const QGlyphRun &run : line.glyphRuns()) {
        const QRawFont rawFont = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            const QRectF box = rawFont.boundingRect(glyphs.at(i));
            if (box.width() <= 0 || box.height() <= 0)
                continue;
            const QPointF at = positions.at(i) - line.position();
            const int baseline = int(std::round(at.y()));
            const int left = int(std::floor(at.x() + box.left()));
            const int right = int(std::ceil(at.x() + box.right()));
            covered |= QRect(QPoint(left, baseline + int(std::floor(box.top()))),
                             QPoint(right, baseline + int(std::ceil(box.bottom())) - 1));
        }
    }
    return covered;
}

// The rows `line` draws ink on (first, last + 1), from its origin on a whole pixel, read from
// a picture of it (as wide as a label can show): a glyph's box holds rows its glyph leaves blank.
std::optional<std::pair<int, int>> labelDrawnInkRows(const QTextLine &line, const QRect &boxes)
{
    const QRect shown(-Label::kWidestLine, boxes.top() - 2, 3 * Label::kWidestLine, boxes.height() + 4);
    const QRect area = boxes.adjusted(-2, -2, 2, 2) & shown;
    QImage picture(area.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    line.draw(&painter, QPointF(-area.left(), -area.top()) - line.position());
    painter.end();
    int first = -1;
    int last = -1;
    for (int y = 0; y < picture.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        if (std::any_of(row, row + picture.width(), [](QRgb pixel) { return qAlpha(pixel) != 0; })) {
            if (first < 0)
                first = y;
            last = y;
        }
    }
    if (first < 0)
        return std::nullopt;
    return std::make_pair(area.top() + first, area.top() + last + 1);
}
} // namespace

void Label::paintEvent(QPaintEvent *event)
{
    if (!drawsPlainText()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = textRect();
    const double lineHeight = this->lineHeight();
    // A label too low for all its lines shows those that fit, the last one ending in "…".
    const int fitting = qMax(1, int(std::floor(area.height() / lineHeight + 0.05)));
    int limit = m_numberOfLines > 0 ? qMin(m_numberOfLines, fitting) : fitting;
    const LaidOut &laid = laidOut(area.width(), limit);
    const QList<Line> &lines = laid.lines;
    m_paintedLines = 0;
    if (lines.isEmpty())
        return;
    // The last line may be taller than a line of the label's font (a script from another
    // font): a label with room for it shows it whole.
    const QTextLine last = lines.back().layout->lineAt(lines.back().index);
    const double lastHeight = last.height() > lineHeight + 0.5 ? last.height() : lineHeight;
    const double blockHeight = (lines.size() - 1) * lineHeight + lastHeight;

    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    double top = area.top();
    if (align & Qt::AlignBottom)
        top = area.bottom() + 1 - blockHeight;
    else if (!(align & Qt::AlignTop))
        top = area.top() + (area.height() - blockHeight) / 2.0;
    if (blockHeight <= area.height())
        top = qBound(double(area.top()), top, area.bottom() + 1 - blockHeight);
    // Ink that crosses the label's top or bottom (the dots under an Arabic letter from a font
    // with a deeper descent, a stack of marks) moves inside by whole pixels, as far as the
    // other side leaves room: first as far as the glyphs' boxes go, then as far as they draw.
    const QTextLine firstLine = lines.front().layout->lineAt(lines.front().index);
    if (!laid.ink) {
        const QRect firstBoxes = labelInkBoxes(firstLine);
        const QRect lastBoxes = lines.size() == 1 ? firstBoxes : labelInkBoxes(last);
        const bool any = !firstBoxes.isEmpty() && !lastBoxes.isEmpty();
        laid.ink = InkRows{any, firstBoxes.top(), lastBoxes.bottom() + 1};
    }
    const auto overflow = [&](const InkRows &ink) {
        const int lastTop = int(std::round(top + (lines.size() - 1) * lineHeight));
        const int above = area.top() - (int(std::round(top)) + ink.top);
        return std::make_pair(above, lastTop + ink.bottom - (area.bottom() + 1));
    };
    if (laid.ink->any && (overflow(*laid.ink).first > 0 || overflow(*laid.ink).second > 0)) {
        if (!laid.drawnInk) {
            const auto firstRows = labelDrawnInkRows(firstLine, labelInkBoxes(firstLine));
            const auto lastRows = lines.size() == 1 ? firstRows : labelDrawnInkRows(last, labelInkBoxes(last));
            laid.drawnInk =
                InkRows{firstRows && lastRows, firstRows ? firstRows->first : 0, lastRows ? lastRows->second : 0};
        }
        if (laid.drawnInk->any) {
            const auto [above, below] = overflow(*laid.drawnInk);
            if (below > 0 && above < 0)
                top -= qMin(below, -above);
            else if (above > 0 && below < 0)
                top += qMin(above, -below);
        }
    }

    QStyleOption option;
    option.initFrom(this);
    painter.setPen(QPen(option.palette.brush(foregroundRole()), 1));
    // Only the lines the exposed rectangle meets, and one beside it for ink that reaches over.
    const QRect exposed = event->rect();
    const int first = qMax(0, int(std::floor((exposed.top() - top) / lineHeight)) - 1);
    const int end = qMin(int(lines.size()), int(std::floor((exposed.bottom() + 1 - top) / lineHeight)) + 2);
    for (int i = first; i < end; ++i) {
        const Line &line = lines.at(i);
        const QTextLine textLine = line.layout->lineAt(line.index);
        const double natural = textLine.naturalTextWidth();
        double x = area.left();
        if (align & Qt::AlignRight)
            x = area.right() + 1 - natural;
        else if (align & Qt::AlignHCenter)
            x = area.left() + (area.width() - natural) / 2.0;
        const double y = std::round(top + i * lineHeight);
        textLine.draw(&painter, QPointF(std::round(x), y) - textLine.position());
        ++m_paintedLines;
    }
}
