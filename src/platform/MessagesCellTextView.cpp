#include "MessagesCellTextView.h"

#include <QDesktopServices>
#include <QPaintEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

namespace {
MessagesCellTextView::Opener &linkOpener()
{
    static MessagesCellTextView::Opener opener;
    return opener;
}

const QRegularExpression &linkPattern()
{
    static const QRegularExpression pattern(QStringLiteral("https?://[^\\s<>\"'\\x{3000}\\x{FF0C}\\x{3002}]+"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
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
} // namespace

MessagesCellTextView::MessagesCellTextView(QWidget *parent)
    : Label(parent)
{
    setObjectName(QStringLiteral("textView"));
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setOpenExternalLinks(false);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleSheet(QStringLiteral("QLabel{background:transparent}"));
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
    const QString html = htmlForText(m_text, m_textColor, m_linkColor, m_linkUnderlined);
    if (html != text()) {
        m_strips.clear(); // a reused cell holds no pictures of its last message
        setText(html);
    }
}

QTextDocument &MessagesCellTextView::document(int width) const
{
    // Parsed and laid out once per text, font and width: a repaint while dragging reuses it.
    if (!m_document || m_documentWidth != width || m_documentFont != font() || m_documentHtml != text()) {
        if (!m_document)
            m_document = std::make_unique<QTextDocument>();
        m_documentHtml = text();
        m_documentFont = font();
        m_documentWidth = width;
        fillDocument(*m_document, m_documentHtml, m_documentFont, width);
        ++m_documentLayouts;
    }
    return *m_document;
}

QUrl MessagesCellTextView::linkAt(const QPoint &point) const
{
    const QString anchor = document(width()).documentLayout()->anchorAt(point);
    return anchor.isEmpty() ? QUrl() : QUrl(anchor, QUrl::StrictMode);
}

QList<QUrl> MessagesCellTextView::linksInText(const QString &text)
{
    QList<QUrl> links;
    auto it = linkPattern().globalMatch(text);
    while (it.hasNext())
        links << QUrl(it.next().captured(0), QUrl::StrictMode);
    return links;
}

QString MessagesCellTextView::htmlForText(const QString &text, const QColor &textColor, const QColor &linkColor,
                                          bool underline)
{
    QString body;
    qsizetype at = 0;
    auto it = linkPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QUrl url(match.captured(0), QUrl::StrictMode);
        body += text.mid(at, match.capturedStart() - at).toHtmlEscaped();
        if (url.isValid()) {
            body += QStringLiteral("<a href=\"%1\" style=\"color:%2;text-decoration:%3\">%4</a>")
                        .arg(QString::fromUtf8(url.toEncoded()).toHtmlEscaped(), css(linkColor),
                             underline ? QStringLiteral("underline") : QStringLiteral("none"),
                             match.captured(0).toHtmlEscaped());
        } else {
            body += match.captured(0).toHtmlEscaped();
        }
        at = match.capturedEnd();
    }
    body += text.mid(at).toHtmlEscaped();
    return QStringLiteral("<div style=\"white-space:pre-wrap;color:%1\">%2</div>").arg(css(textColor), body);
}

QSize MessagesCellTextView::sizeForText(const QString &text, const QFont &font, int maxWidth)
{
    QTextDocument document;
    fillDocument(document, htmlForText(text, Qt::black, Qt::black, true), font, maxWidth);
    const int width = qMin(maxWidth, int(std::ceil(document.idealWidth())) + 1);
    document.setTextWidth(width);
    return QSize(width, int(std::ceil(document.size().height())));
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

void MessagesCellTextView::paintEvent(QPaintEvent *event)
{
    document(width());
    const double ratio = devicePixelRatioF();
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
    QPainter painter(this);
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
