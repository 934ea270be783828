#include "MessagesCellTextView.h"

#include "HostSpoofCheck.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDesktopServices>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QAbstractTextDocumentLayout>
#include <QGlyphRun>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

#include <cmath>

namespace {
MessagesCellTextView::Opener &linkOpener()
{
    static MessagesCellTextView::Opener opener;
    return opener;
}

// Where the next "http://" or "https://" (in any case) at or after `from` starts, and where
// its address begins.
std::optional<std::pair<qsizetype, qsizetype>> nextScheme(QStringView text, qsizetype from)
{
    for (qsizetype colon = text.indexOf(u"://", from); colon >= 0; colon = text.indexOf(u"://", colon + 1)) {
        for (const QStringView scheme : {QStringView(u"https"), QStringView(u"http")}) {
            const qsizetype start = colon - scheme.size();
            if (start >= from && text.sliced(start, scheme.size()).compare(scheme, Qt::CaseInsensitive) == 0)
                return std::pair{start, colon + 3};
        }
    }
    return std::nullopt;
}

char32_t codePointAt(QStringView text, qsizetype at)
{
    const QChar c = text[at];
    if (c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[at + 1]);
    return c.unicode();
}

qsizetype afterCodePoint(char32_t c, qsizetype at)
{
    return at + (QChar::requiresSurrogates(c) ? 2 : 1);
}

constexpr bool isAsciiLetterOrDigit(char32_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// A letter, mark or digit: what a host name may hold in any script.
bool isWordCharacter(char32_t c)
{
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

// Whether a character goes on with an address: the ASCII ones an address may hold, and
// letters of alphabetic scripts (Latin with accents, Greek, Cyrillic, …) with their marks.
// Chinese, Japanese and Korean text and full-width forms end it: they follow an address
// without a blank between.
bool continuesAddress(char32_t c)
{
    static constexpr auto ascii = [] {
        std::array<bool, 0x80> table{};
        for (char32_t at = 0; at < 0x80; ++at)
            table[at] = isAsciiLetterOrDigit(at);
        for (const char c : std::string_view("-._~:/?#[]@!$&'()*+,;=%"))
            table[std::size_t(c)] = true;
        return table;
    }();
    if (c < 0x80)
        return ascii[c];
    if (!QChar::isLetter(c) && !QChar::isMark(c))
        return false;
    const QChar::Decomposition form = QChar::decompositionTag(c);
    if (form == QChar::Wide || form == QChar::Narrow)
        return false;
    switch (QChar::script(c)) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
    case QChar::Script_Bopomofo:
        return false;
    default:
        return true;
    }
}

// A character that draws nothing: a direction control, a zero-width space or joiner, a
// soft hyphen. Inside an address it would hide where the address goes on, or turn around
// what the address shows.
bool isInvisible(char32_t c)
{
    return QChar::category(c) == QChar::Other_Format;
}

// The characters that follow a scheme as an address, up to `end`, and whether they may
// be a link at all.
struct AddressRun
{
    qsizetype end = 0;
    bool linkable = true;
};

// Whether the host of an address that a word character ends at `end` was cut in two: it
// ends in "." or "-" there, or its name, port or path goes on after the word.
bool hostCutAt(QStringView text, qsizetype from, qsizetype end)
{
    if (end >= text.size() || !isWordCharacter(codePointAt(text, end)))
        return false;
    if (end > from && text[end - 1] == u'-')
        return true;
    // A "." there ends a sentence after a whole host ("…example.com.谢谢"); after a single
    // label ("https://www.例子") the word goes on with the host.
    if (end > from && text[end - 1] == u'.' && !text.sliced(from, end - 1 - from).contains(u'.'))
        return true;
    qsizetype after = end;
    while (after < text.size() && isWordCharacter(codePointAt(text, after)) && !continuesAddress(codePointAt(text, after)))
        after = afterCodePoint(codePointAt(text, after), after);
    if (after + 1 >= text.size() || !QStringView(u".-:/").contains(text[after]))
        return false;
    const char32_t next = codePointAt(text, after + 1);
    return isAsciiLetterOrDigit(next) || (next >= 0x80 && continuesAddress(next));
}

// The address that follows a scheme at `from`. Invisible characters inside it make it no
// link (what it shows is not what it opens); after it they end it like any other.
AddressRun addressRun(QStringView text, qsizetype from)
{
    AddressRun run{from, true};
    bool inHost = true;
    while (run.end < text.size()) {
        const char32_t c = codePointAt(text, run.end);
        if (continuesAddress(c)) {
            inHost = inHost && c != u'/' && c != u'?' && c != u'#';
            run.end = afterCodePoint(c, run.end);
            continue;
        }
        if (!isInvisible(c))
            break;
        qsizetype after = afterCodePoint(c, run.end);
        while (after < text.size() && isInvisible(codePointAt(text, after)))
            after = afterCodePoint(codePointAt(text, after), after);
        if (after >= text.size() || !continuesAddress(codePointAt(text, after)))
            break;
        run.linkable = false;
        run.end = after;
    }
    if (inHost && hostCutAt(text, from, run.end))
        run.linkable = false;
    return run;
}

// Where an address that runs from `start` to `end` ends: punctuation at its end belongs to
// the sentence, and so does a closing bracket or quote whose opening one is not inside it.
qsizetype cellTextLinkEnd(QStringView text, qsizetype start, qsizetype end)
{
    const auto trailing = [](QChar c) { return QStringView(u".,:;!?)]'").contains(c); };
    qsizetype tail = end;
    while (tail > start && trailing(text[tail - 1]))
        --tail;
    // Brackets are matched as they open and close (a closer with none open matches none);
    // an apostrophe closes the one before it.
    qsizetype parentheses = 0;
    qsizetype brackets = 0;
    bool quoteOpen = false;
    qsizetype kept = tail;
    for (qsizetype at = start; at < end; ++at) {
        bool closes = false;
        switch (text[at].unicode()) {
        case u'(':
            ++parentheses;
            break;
        case u')':
            closes = parentheses > 0;
            parentheses -= closes ? 1 : 0;
            break;
        case u'[':
            ++brackets;
            break;
        case u']':
            closes = brackets > 0;
            brackets -= closes ? 1 : 0;
            break;
        case u'\'':
            closes = quoteOpen;
            quoteOpen = !quoteOpen;
            break;
        default:
            break;
        }
        if (at >= tail && closes)
            kept = at + 1;
    }
    return kept;
}

// The authority of an address as written from its start after "://" to its end: what
// comes before its path, query or fragment.
QStringView writtenAuthority(QStringView address)
{
    qsizetype end = 0;
    while (end < address.size() && !QStringView(u"/?#").contains(address[end]))
        ++end;
    return address.left(end);
}

// The host of an authority without a user part: before a port; empty for one in brackets.
QStringView writtenHost(QStringView authority)
{
    if (authority.startsWith(u'['))
        return {};
    const qsizetype port = authority.lastIndexOf(u':');
    return port < 0 ? authority : authority.left(port);
}

// An address found in a text: where it is written and what a tap on it opens.
struct CellTextLink
{
    qsizetype start = 0;
    qsizetype end = 0;
    QUrl url;
};

// The http and https addresses of a text in order, found as far as they are asked for.
class CellTextLinkFinder
{
public:
    explicit CellTextLinkFinder(const QString &text)
        : m_text(text)
    {
    }

    // The next link, unless it ends after `endsBy`.
    std::optional<CellTextLink> next(qsizetype endsBy = std::numeric_limits<qsizetype>::max())
    {
        while (const std::optional<std::pair<qsizetype, qsizetype>> scheme = nextScheme(m_text, m_from)) {
            const auto [start, address] = *scheme;
            const AddressRun run = addressRun(m_text, address);
            m_from = run.end;
            if (!run.linkable || run.end == address)
                continue;
            const qsizetype end = cellTextLinkEnd(m_text, start, run.end);
            if (end > endsBy)
                return std::nullopt;
            QUrl url(m_text.mid(start, end - start), QUrl::StrictMode);
            const QStringView authority = writtenAuthority(QStringView(m_text).sliced(address, end - address));
            // A scheme alone, an address the strict reading refuses, a user part before the
            // host ("https://paypal.com@evil.example/" shows one name and opens another), or
            // a host that passes for another as written, is text.
            if (url.isValid() && !url.host().isEmpty() && !authority.contains(u'@')
                && !HostSpoofCheck::passesForAnother(writtenHost(authority)))
                return CellTextLink{start, end, std::move(url)};
        }
        return std::nullopt;
    }

private:
    const QString &m_text;
    qsizetype m_from = 0;
};

// What a screen reader reads of a bubble: its message as written, not the rich text drawn.
class MessagesCellTextAccessible final : public QAccessibleWidget
{
public:
    explicit MessagesCellTextAccessible(MessagesCellTextView *view)
        : QAccessibleWidget(view, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name)
            return QAccessibleWidget::text(kind);
        const auto *view = static_cast<const MessagesCellTextView *>(widget());
        return view->accessibleName().isEmpty() ? view->messageText() : view->accessibleName();
    }
};

QAccessibleInterface *messagesCellTextAccessible(const QString &, QObject *object)
{
    auto *view = qobject_cast<MessagesCellTextView *>(object);
    return view ? new MessagesCellTextAccessible(view) : nullptr;
}

QString css(const QColor &color)
{
    return color.name(QColor::HexRgb);
}

// The one layout of a bubble's text: measured, drawn and hit-tested alike.
void fillDocument(QTextDocument &document, const QString &html, const QFont &font, double width)
{
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    document.setHtml(html);
    // Keeps the shaped glyphs with the lines: else every paint shapes the text again.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        block.layout()->setCacheEnabled(true);
    document.setTextWidth(width);
}

// Whether every line starts at the left edge, so that a narrower width that still holds
// the widest line breaks the text at the same places and draws it the same.
bool linesStartLeft(const QTextDocument &document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.textDirection() != Qt::LeftToRight
            || (block.blockFormat().alignment() & (Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify)))
            return false;
    }
    return true;
}

// The link whose own characters are drawn under a point. Not the document's anchorAt: the
// cursor place nearest a point can be a link's edge while the point is on other text (a
// right-to-left override sets plain text beside a link's far end).
QString anchorUnder(const QTextDocument &document, QPointF point)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        const QPointF at = point - layout->position();
        // The lines stand in order from the top: the first whose bottom is below the point.
        int first = 0;
        for (int count = layout->lineCount(); count > 0;) {
            const int half = count / 2;
            if (layout->lineAt(first + half).rect().bottom() <= at.y()) {
                first += half + 1;
                count -= half + 1;
            } else {
                count = half;
            }
        }
        if (first >= layout->lineCount())
            continue;
        const QTextLine line = layout->lineAt(first);
        if (at.y() < line.y())
            return QString();
        const int lineStart = line.textStart();
        const int lineEnd = lineStart + line.textLength();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const int from = qMax(fragment.position() - block.position(), lineStart);
            const int to = qMin(fragment.position() - block.position() + fragment.length(), lineEnd);
            if (!format.isAnchor() || from >= to)
                continue;
            // Each glyph run's box spans the advances of the link's own glyphs in it.
            for (const QGlyphRun &run : layout->glyphRuns(from, to - from)) {
                const QRectF box = run.boundingRect();
                if (at.x() >= box.left() && at.x() < box.right())
                    return format.anchorHref();
            }
        }
        return QString();
    }
    return QString();
}

// A laid-out bubble text, shared by the size measure and the views that show it.
struct SharedTextLayout
{
    QString html;
    QFont font;
    int laidWidth = 0; // the width it was laid out at
    int fitsFrom = 0;  // the narrowest width at which it is laid out alike
    std::shared_ptr<QTextDocument> document;
};
// A screen of bubbles and the rows measured with them.
constexpr int kSharedTextLayouts = 32;

std::vector<SharedTextLayout> &sharedTextLayouts()
{
    static std::vector<SharedTextLayout> layouts; // the last used first
    return layouts;
}

int &textLayoutCounter()
{
    static int count = 0;
    return count;
}

qint64 &characterCounter()
{
    static qint64 count = 0;
    return count;
}

// A copy: the next call may reorder or drop the kept layouts, the document stays shared.
SharedTextLayout sharedTextLayout(const QString &html, const QFont &font, int width)
{
    std::vector<SharedTextLayout> &layouts = sharedTextLayouts();
    for (auto it = layouts.begin(); it != layouts.end(); ++it) {
        if (width >= it->fitsFrom && width <= it->laidWidth && it->font == font && it->html == html) {
            std::rotate(layouts.begin(), it, it + 1);
            return layouts.front();
        }
    }
    auto document = std::make_shared<QTextDocument>();
    fillDocument(*document, html, font, width);
    ++textLayoutCounter();
    characterCounter() += document->characterCount();
    const int fitsFrom = linesStartLeft(*document) ? qMin(width, int(std::ceil(document->idealWidth())) + 1) : width;
    if (layouts.size() >= kSharedTextLayouts)
        layouts.pop_back();
    layouts.insert(layouts.begin(), SharedTextLayout{html, font, width, fitsFrom, std::move(document)});
    return layouts.front();
}

// The head of a text that a bubble shows and what follows it: the whole text and nothing,
// or its head as a label shows it (Label::shownHeadLength) and a "…" after whatever closes
// the isolates and embeddings left open in the head.
struct ShownHead
{
    qsizetype length = 0;
    QString tail;
};

ShownHead shownHead(const QString &text)
{
    const qsizetype end = Label::shownHeadLength(text);
    if (end >= text.size())
        return {text.size(), QString()};
    return {end, Label::bidiClosers(QStringView(text).left(end)) + QChar(0x2026)};
}

// What a link is shown between.
constexpr QChar kLeftToRightIsolate{0x2066};
constexpr QChar kPopDirectionalIsolate{0x2069};

// The rich text of a text, made anew.
QString htmlOf(const QString &text, const QColor &textColor, const QColor &linkColor, bool underline);
// Texts whose rich text is kept: a screen of bubbles, each measured and then shown.
constexpr std::size_t kMadeHtmlKept = 8;

// A part of the shown text as the one block of the bubble's document takes it: escaped,
// every line break a line separator (a paragraph each would cost a block each).
QString blockText(const QString &text)
{
    return Label::withLineSeparators(text).toHtmlEscaped();
}
} // namespace

MessagesCellTextView::MessagesCellTextView(QWidget *parent)
    : Label(parent)
{
    setObjectName(QStringLiteral("textView"));
    // The view lays out, measures and draws its rich text itself: as plain text to QLabel,
    // which would otherwise parse a copy of every text into a document of its own.
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setOpenExternalLinks(false);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleSheet(QStringLiteral("QLabel{background:transparent}"));
    static const bool accessible = (QAccessible::installFactory(messagesCellTextAccessible), true);
    Q_UNUSED(accessible);
}

MessagesCellTextView::~MessagesCellTextView() = default;

void MessagesCellTextView::setMessageText(const QString &text)
{
    m_text = text;
    refresh();
}

void MessagesCellTextView::setMessageText(const QString &text, const QColor &textColor, const QColor &linkColor,
                                          bool underline)
{
    m_text = text;
    m_textColor = textColor;
    m_linkColor = linkColor;
    m_linkUnderlined = underline;
    refresh();
}

void MessagesCellTextView::setTextColor(const QColor &color)
{
    m_textColor = color;
    refresh();
}

void MessagesCellTextView::setLinkAttributes(const QColor &color, bool underline)
{
    m_linkColor = color;
    m_linkUnderlined = underline;
    refresh();
}

void MessagesCellTextView::refresh()
{
    // A cell sets the text and its looks one by one: only a change makes the text again.
    if (m_htmlText.has_value() && *m_htmlText == m_text && m_htmlTextColor == m_textColor
        && m_htmlLinkColor == m_linkColor && m_htmlLinkUnderlined == m_linkUnderlined)
        return;
    const bool textChanged = m_htmlText != m_text;
    m_htmlText = m_text;
    m_htmlTextColor = m_textColor;
    m_htmlLinkColor = m_linkColor;
    m_htmlLinkUnderlined = m_linkUnderlined;
    const QString html = htmlForText(m_text, m_textColor, m_linkColor, m_linkUnderlined);
    if (html != text()) {
        m_strips.clear(); // a reused cell holds no pictures of its last message
        setText(html);    // also tells a screen reader that the name changed
    } else if (textChanged && accessibleName().isEmpty()) {
        // Texts that differ only past the shown head are shown alike but read apart.
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

QTextDocument &MessagesCellTextView::document(int width) const
{
    // Parsed and laid out once per text, font and width: a repaint while dragging reuses it,
    // and a bubble takes the layout its row was measured with.
    if (!m_document || m_documentWidth != width || m_documentFont != font() || m_documentHtml != text()) {
        m_documentHtml = text();
        m_documentFont = font();
        m_documentWidth = width;
        m_document = sharedTextLayout(m_documentHtml, m_documentFont, width).document;
        ++m_documentLayouts;
    }
    return *m_document;
}

int MessagesCellTextView::textLayouts()
{
    return textLayoutCounter();
}

qint64 MessagesCellTextView::charactersLaidOut()
{
    return characterCounter();
}

QString MessagesCellTextView::shownText(const QString &text)
{
    const ShownHead head = shownHead(text);
    return head.tail.isEmpty() ? text : text.left(head.length) + head.tail;
}

QUrl MessagesCellTextView::linkAt(const QPoint &point) const
{
    const QString anchor = anchorUnder(document(width()), point);
    return anchor.isEmpty() ? QUrl() : QUrl(anchor, QUrl::StrictMode);
}

QList<QUrl> MessagesCellTextView::linksInText(const QString &text)
{
    QList<QUrl> links;
    CellTextLinkFinder finder(text);
    while (std::optional<CellTextLink> link = finder.next())
        links << link->url;
    return links;
}

QString MessagesCellTextView::htmlForText(const QString &text, const QColor &textColor, const QColor &linkColor,
                                          bool underline)
{
    // The row measures a text and its bubble then shows it: the two ask for the same text.
    struct Made
    {
        QString text;
        QColor textColor;
        QColor linkColor;
        bool underline = false;
        QString html;
    };
    static std::vector<Made> made; // the last made first
    for (auto it = made.begin(); it != made.end(); ++it) {
        if (it->underline == underline && it->textColor == textColor && it->linkColor == linkColor && it->text == text) {
            std::rotate(made.begin(), it, it + 1);
            return made.front().html;
        }
    }
    if (made.size() >= kMadeHtmlKept)
        made.pop_back();
    made.insert(made.begin(), Made{text, textColor, linkColor, underline, htmlOf(text, textColor, linkColor, underline)});
    return made.front().html;
}

namespace {
QString htmlOf(const QString &text, const QColor &textColor, const QColor &linkColor, bool underline)
{
    const ShownHead head = shownHead(text);
    const QString shown = text.left(head.length);
    // Shown with break opportunities in long runs, links and all; addresses stay as written.
    QList<qsizetype> inserted;
    const QString breakable = Label::withBreakOpportunities(shown, &inserted);
    for (qsizetype i = 0; i < inserted.size(); ++i)
        inserted[i] -= i; // the text position each space follows
    const auto inBreakable = [&](qsizetype at) {
        return at + (std::upper_bound(inserted.cbegin(), inserted.cend(), at) - inserted.cbegin());
    };
    const auto part = [&](qsizetype from, qsizetype to) {
        const qsizetype start = inBreakable(from);
        return blockText(breakable.mid(start, inBreakable(to) - start));
    };
    QString body;
    qsizetype at = 0;
    // Links are found in the whole text: one that runs on past the shown head is shown as
    // text, never as a link to a shorter address.
    CellTextLinkFinder finder(text);
    while (std::optional<CellTextLink> link = finder.next(head.length)) {
        body += part(at, link->start);
        // Isolated from the text around it: a link reads left to right as the address it opens.
        body += kLeftToRightIsolate;
        body += QStringLiteral("<a href=\"%1\" style=\"color:%2;text-decoration:%3\">%4</a>")
                    .arg(QString::fromUtf8(link->url.toEncoded()).toHtmlEscaped(), css(linkColor),
                         underline ? QStringLiteral("underline") : QStringLiteral("none"),
                         part(link->start, link->end));
        body += kPopDirectionalIsolate;
        at = link->end;
    }
    body += part(at, shown.size());
    body += head.tail.toHtmlEscaped();
    return QStringLiteral("<div style=\"white-space:pre-wrap;color:%1\">%2</div>").arg(css(textColor), body);
}
} // namespace

QSize MessagesCellTextView::sizeForText(const QString &text, const QFont &font, int maxWidth, const QColor &textColor,
                                        const QColor &linkColor, bool underline)
{
    const QString html = htmlForText(text, textColor, linkColor, underline);
    const SharedTextLayout widest = sharedTextLayout(html, font, maxWidth);
    const int width = qMin(maxWidth, int(std::ceil(widest.document->idealWidth())) + 1);
    // Left-aligned lines are the same at the narrower width: the one layout serves both.
    const std::shared_ptr<QTextDocument> document =
        width >= widest.fitsFrom ? widest.document : sharedTextLayout(html, font, width).document;
    return QSize(width, int(std::ceil(document->size().height())));
}

QSize MessagesCellTextView::sizeHint() const
{
    return size();
}

QSize MessagesCellTextView::minimumSizeHint() const
{
    return QSize(0, 0);
}

int MessagesCellTextView::heightForWidth(int width) const
{
    return int(std::ceil(document(width).size().height()));
}

const QImage &MessagesCellTextView::strip(int index, double ratio)
{
    for (const Strip &strip : m_strips) {
        if (strip.index == index)
            return strip.image;
    }
    const QRect area = QRect(0, index * kStripHeight, width(), kStripHeight) & rect();
    QImage image(area.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(0, -area.top());
    // Only the lines inside the strip are drawn: a long bubble is mostly off screen.
    document(width()).drawContents(&painter, QRectF(area));
    painter.end();
    ++m_stripsDrawn;
    m_strips.push_back(Strip{index, std::move(image)});
    return m_strips.back().image;
}

void MessagesCellTextView::hideEvent(QHideEvent *event)
{
    Label::hideEvent(event);
    m_strips.clear();
    m_strips.shrink_to_fit();
}

void MessagesCellTextView::paintEvent(QPaintEvent *event)
{
    document(width());
    QPainter painter(this);
    // Strips are drawn for the device they land on: a grab into a denser image draws anew.
    const double ratio = painter.paintEngine()->paintDevice()->devicePixelRatioF();
    if (m_stripsLayout != m_documentLayouts || m_stripsRatio != ratio || m_stripsSize != size()) {
        m_strips.clear();
        m_stripsLayout = m_documentLayouts;
        m_stripsRatio = ratio;
        m_stripsSize = size();
    }
    const QRect area = event->rect() & rect();
    if (area.isEmpty())
        return;
    const int first = area.top() / kStripHeight;
    const int last = area.bottom() / kStripHeight;
    // Strips well away from what is shown go: the next steps of a drag need only their neighbours.
    std::erase_if(m_strips, [&](const Strip &strip) { return strip.index < first - 1 || strip.index > last + 1; });
    for (int index = first; index <= last; ++index)
        painter.drawImage(QPoint(0, index * kStripHeight), strip(index, ratio));
}

void MessagesCellTextView::setLinkOpener(Opener opener)
{
    linkOpener() = std::move(opener);
}

bool MessagesCellTextView::openLink(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return false;
    if (linkOpener())
        return linkOpener()(url);
    return QDesktopServices::openUrl(url);
}
