#include "Label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {
const QChar kEllipsis(0x2026);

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

// The grapheme boundary at or before `at` in `text` (0 when the first grapheme runs past it).
qsizetype graphemeStart(QStringView text, qsizetype at)
{
    // Boundaries depend on what precedes them and the next character, so a short window does.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.left(qMin(text.size(), at + 1)));
    finder.setPosition(at);
    if (finder.isAtBoundary())
        return at;
    return qMax<qsizetype>(0, finder.toPreviousBoundary());
}

// QPainter and QFontMetricsF read U+009C as the separator of a text's length variants and
// keep only the first variant; a label shows every character its text holds.
const QChar kVariantSeparator(0x9c);

// The width of one line of text as it is drawn, whatever it holds.
double lineAdvance(const QString &text, const QFontMetricsF &metrics, const QFont &font)
{
    if (!text.contains(kVariantSeparator))
        return metrics.horizontalAdvance(text);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(std::numeric_limits<int>::max() / 256.0);
    layout.endLayout();
    return line.horizontalAdvance();
}

// A head of `text` that is at least twice `width` wide, cut at a grapheme boundary, or the
// whole text: a cut at `width` falls inside the head, so only it needs measuring.
QString headWiderThan(const QString &text, const QFontMetricsF &metrics, const QFont &font, double width)
{
    for (qsizetype length = 128; length < text.size(); length *= 2) {
        const qsizetype end = graphemeStart(text, length);
        if (end <= 0)
            continue;
        const QString head = text.left(end);
        if (lineAdvance(head, metrics, font) > 2 * width + metrics.height())
            return head;
    }
    return text;
}

// One line drawn as QStyle draws an item's text, but every character of it.
void drawWholeLine(QPainter *painter, const QRect &rect, int flags, const QColor &color, const QString &line)
{
    QTextLayout layout(line, painter->font());
    QTextOption option(Qt::Alignment(flags & Qt::AlignHorizontal_Mask) | Qt::AlignAbsolute);
    option.setTextDirection(flags & Qt::TextForceRightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    textLine.setLineWidth(rect.width());
    layout.endLayout();
    painter->save();
    painter->setPen(color);
    layout.draw(painter, rect.topLeft());
    painter->restore();
}

bool isBidiControl(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E || u == 0x200F
           || u == 0x061C;
}

} // namespace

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

QString Label::elideTail(const QString &text, const QFont &font, double width, bool more)
{
    const QFontMetricsF metrics(font);
    const QString head = headWiderThan(text, metrics, font, width);
    if (head.size() < text.size())
        return elideTail(head, font, width, true);
    // A line that fits is shown whole, every character of it.
    if (!more && lineAdvance(text, metrics, font) <= width)
        return text;
    QString kept;
    if (more && lineAdvance(text + bidiClosers(text) + kEllipsis, metrics, font) <= width) {
        // Text left over: the "…" follows what fits, even when the line itself fits.
        kept = text;
    } else {
        // Qt's own cut, of the whole line (not its first length variant): linear in the text,
        // never inside a grapheme. Its "…" may be followed by the direction marks it cut away.
        const QString cut =
            metrics.elidedText(more ? text + kEllipsis : text, Qt::ElideRight, width, Qt::TextLongestVariant);
        qsizetype end = cut.size();
        while (end > 0 && isBidiControl(cut.at(end - 1)))
            --end;
        if (end > 0 && cut.at(end - 1) == kEllipsis)
            kept = cut.left(end - 1);
        else if (!more && !cut.isEmpty())
            return cut; // Qt finds it fits after all
        // Else too narrow for anything but the "…".
    }
    // Spaces just before the "…" say nothing; leading spaces stay as the text has them.
    while (!kept.isEmpty() && kept.back().isSpace())
        kept.chop(1);
    // Qt measures its cut as one run; drawn alone the line may come out a little wider.
    QString shown = kept + bidiClosers(kept) + kEllipsis;
    while (!kept.isEmpty() && lineAdvance(shown, metrics, font) > width) {
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, kept);
        graphemes.toEnd();
        kept.truncate(qMax<qsizetype>(0, graphemes.toPreviousBoundary()));
        shown = kept + bidiClosers(kept) + kEllipsis;
    }
    return shown;
}

double Label::lineWidth(const QString &text, const QFont &font)
{
    return lineAdvance(text, QFontMetricsF(font), font);
}

QStringList Label::layoutLines(const QString &text, const QFont &font, double width, bool wraps, int maxLines)
{
    QStringList lines;
    if (text.isEmpty())
        return lines;
    width = qMax(1.0, width);
    maxLines = maxLines > 0 ? qMin(maxLines, kMaximumLines) : kMaximumLines;
    const QString laidText = withLineSeparators(text);
    QList<Range> ranges;
    if (!wraps) {
        // Each hard line is one line: nothing to lay out, the cut measures only what shows.
        for (qsizetype start = 0; start <= laidText.size();) {
            qsizetype end = laidText.indexOf(QChar::LineSeparator, start);
            if (end < 0)
                end = laidText.size();
            ranges.append({int(start), int(end - start)});
            if (ranges.size() > maxLines || end >= laidText.size())
                break;
            start = end + 1;
        }
    } else {
        // Only the head of the text that fills the limit is laid out: growing heads until
        // one more line than shown is complete inside it.
        const QFontMetricsF metrics(font);
        const double perLine = qMax(1.0, metrics.averageCharWidth() / 4);
        qsizetype headLength = qMin<qsizetype>(laidText.size(), qsizetype((maxLines + 2) * width / perLine) + 256);
        QList<qsizetype> inserted;
        // A position in the laid-out head as a position in the text: the inserted spaces taken out.
        const auto inText = [&inserted](qsizetype at) {
            return at - (std::lower_bound(inserted.cbegin(), inserted.cend(), at) - inserted.cbegin());
        };
        for (;;) {
            const qsizetype end = headLength < laidText.size() ? graphemeStart(laidText, headLength) : headLength;
            QTextLayout layout(withBreakOpportunities(laidText.left(end), &inserted), font);
            QTextOption option;
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            ranges.clear();
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                const qsizetype start = inText(line.textStart());
                ranges.append({int(start), int(inText(line.textStart() + line.textLength()) - start)});
                // Lines past the limit are never shown: one more only says that text is left over,
                // and one after it shows that line was not cut short by the head's end.
                if (ranges.size() > maxLines + 1)
                    break;
            }
            layout.endLayout();
            if (end >= laidText.size() || ranges.size() > maxLines + 1 || end <= 0)
                break;
            headLength = qMin(laidText.size(), headLength * 4);
        }
    }

    const int shown = qMin(maxLines, int(ranges.size()));
    for (int i = 0; i < shown; ++i) {
        const Range &range = ranges.at(i);
        const bool last = i == shown - 1;
        if (last && shown < ranges.size()) {
            // The rest of the text runs on: what follows on this hard line, then "…".
            const qsizetype lineEnd = laidText.indexOf(QChar::LineSeparator, range.start);
            const bool moreLines = lineEnd >= 0 && lineEnd + 1 < laidText.size();
            const QString rest = laidText.mid(range.start, lineEnd >= 0 ? lineEnd - range.start : -1);
            lines.append(elideTail(rest, font, width, moreLines));
            break;
        }
        QString line = chopLineEnd(laidText.mid(range.start, range.length));
        const int end = range.start + range.length;
        if (wraps && range.length > 0 && end < laidText.size() && laidText.at(end - 1) != QChar::LineSeparator) {
            // Spaces where the text wraps take no room at the line's end.
            while (!line.isEmpty() && line.back().isSpace())
                line.chop(1);
        }
        lines.append(elideTail(line, font, width));
    }
    return lines;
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

QStringList Label::linesForWidth(int textWidth, int maxLines) const
{
    if (!drawsPlainText())
        return {};
    int limit = m_numberOfLines;
    if (maxLines > 0)
        limit = limit > 0 ? qMin(limit, maxLines) : maxLines;
    const QString current = text();
    const QFont currentFont = font();
    const bool wraps = wordWrap();
    for (const LaidOut &each : m_laidOut) {
        if (each.width == textWidth && each.limit == limit && each.wraps == wraps && each.font == currentFont
            && each.text == current)
            return each.lines;
    }
    m_laidOut[1] = std::move(m_laidOut[0]);
    m_laidOut[0] = LaidOut{current, currentFont, textWidth, wraps, limit,
                           layoutLines(current, currentFont, textWidth, wraps, limit)};
    ++m_layoutPasses;
    return m_laidOut[0].lines;
}

QSize Label::minimumSizeHint() const
{
    QSize size = QLabel::minimumSizeHint();
    if (drawsPlainText() && wordWrap()) {
        // A word too long for a line breaks inside it, so it sets no minimum width.
        const int cap = fontMetrics().horizontalAdvance(QLatin1Char('M')) * 4 + horizontalPadding();
        size.setWidth(qMin(size.width(), cap));
    }
    return size;
}

int Label::heightForWidth(int width) const
{
    if (!drawsPlainText() || !wordWrap())
        return QLabel::heightForWidth(width);
    const int lines = int(linesForWidth(width - horizontalPadding()).size());
    return int(std::ceil(lines * lineHeight())) + verticalPadding();
}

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
    const QStringList lines = linesForWidth(area.width(), fitting);
    const double blockHeight = lines.size() * lineHeight;

    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    double y = area.top();
    if (align & Qt::AlignBottom)
        y = area.bottom() + 1 - blockHeight;
    else if (!(align & Qt::AlignTop))
        y = area.top() + (area.height() - blockHeight) / 2.0;

    QStyleOption option;
    option.initFrom(this);
    // The text runs in its own direction, as a bubble's does; the alignment stays as set.
    const int flags = int(align & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextSingleLine
                      | (text().isRightToLeft() ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
    for (const QString &line : lines) {
        const QRect lineRect(area.left(), int(std::round(y)), area.width(), int(std::ceil(lineHeight)));
        if (line.contains(kVariantSeparator))
            drawWholeLine(&painter, lineRect, flags, option.palette.color(foregroundRole()), line);
        else
            style()->drawItemText(&painter, lineRect, flags, option.palette, isEnabled(), line, foregroundRole());
        y += lineHeight;
    }
}
