/*
 * Shows plain text wrapped to a width with extra space between lines. heightForWidth and
 * paintEvent each build a fresh QTextDocument through the same fill helper, so the height reported
 * for a width and the text painted at that width wrap the same way; nothing is kept between calls.
 */
#include "LineSpacedLabel.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QtMath>

namespace {
// A document holding the text as plain text, never markup.
void fill(QTextDocument &document, const QString &text, const QFont &font, double lineSpacing, int width)
{
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    document.setPlainText(text);
    QTextBlockFormat format;
    // LineDistanceHeight adds lineSpacing pixels between lines on top of the font's own line
    // height.
    format.setLineHeight(lineSpacing, QTextBlockFormat::LineDistanceHeight);
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(format);
    document.setTextWidth(width);
}
} // namespace

LineSpacedLabel::LineSpacedLabel(const QString &text, const QFont &font, double lineSpacing, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_font(font)
    , m_lineSpacing(lineSpacing)
{
}

void LineSpacedLabel::setTextColor(const QColor &color)
{
    m_color = color;
    update();
}

int LineSpacedLabel::heightForWidth(int width) const
{
    QTextDocument document;
    fill(document, m_text, m_font, m_lineSpacing, width);
    // Rounded up so a fractional height such as 40.2 gives 41 and the last line is not cut off.
    return qCeil(document.size().height());
}

void LineSpacedLabel::paintEvent(QPaintEvent *)
{
    QTextDocument document;
    fill(document, m_text, m_font, m_lineSpacing, width());
    QPainter painter(this);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, m_color);
    document.documentLayout()->draw(&painter, context);
}
