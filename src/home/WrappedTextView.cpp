/*
 * Lays out plain text wrapped to a width, with the first line indented, for both measuring and
 * painting. layoutText is shared by heightForText and paintEvent, so a measured height matches
 * what is painted for the same text, font, width and indent. The setters only store a value and
 * schedule a repaint; each paint builds the layout anew.
 */
#include "WrappedTextView.h"

#include "platform/Label.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace {
// Lays the text out at the width; returns the height of its lines.
double layoutText(QTextLayout &layout, double width, double firstLineIndent)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    bool first = true;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The indent is capped at the width and each line gets at least 1 point: width 100 with
        // indent 150 gives indent 100 and a line width of 1.
        const double indent = first ? qMin(firstLineIndent, width) : 0;
        line.setLineWidth(qMax(1.0, width - indent));
        line.setPosition(QPointF(indent, y));
        y += line.height();
        first = false;
    }
    layout.endLayout();
    return y;
}
} // namespace

WrappedTextView::WrappedTextView(QWidget *parent)
    : QWidget(parent)
{
    // Mouse events pass through to the widget beneath, such as the row holding this view.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void WrappedTextView::setText(const QString &text)
{
    m_text = text;
    update();
}

void WrappedTextView::setFont(const QFont &font)
{
    m_font = font;
    update();
}

void WrappedTextView::setTextColor(const QColor &color)
{
    m_color = color;
    update();
}

void WrappedTextView::setFirstLineIndent(double indent)
{
    m_firstLineIndent = indent;
    update();
}

int WrappedTextView::heightForText(const QString &text, const QFont &font, double width, double firstLineIndent)
{
    if (text.isEmpty())
        return 0;
    QTextLayout layout(Label::withLineSeparators(text), font);
    // Rounds up so the view never clips a fraction of a line: 40.2 becomes 41.
    return int(std::ceil(layoutText(layout, width, firstLineIndent)));
}

void WrappedTextView::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    QTextLayout layout(Label::withLineSeparators(m_text), m_font);
    layoutText(layout, width(), m_firstLineIndent);
    QPainter painter(this);
    painter.setPen(m_color);
    layout.draw(&painter, QPointF(0, 0));
}
