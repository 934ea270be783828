/*
 * Draws text wrapped to the widget's width with at most one coloured range, and reports the height
 * that wrapping needs so layouts can size it. heightForWidth and paintEvent each build a fresh
 * QTextLayout and run the same layOut helper, so the measured lines match the drawn ones. setText
 * and setTextFont call updateGeometry so the layout asks for the height again.
 */
#include "ReportReasonLabel.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace {

// Lays the text out in lines of the width; returns the height the lines take.
double layOut(QTextLayout &layout, int width)
{
    QTextOption option;
    // Breaks at word boundaries, and inside a word only when the word is wider than the line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width is clamped to at least 1, so a widget of width zero still gets lines of width
        // one.
        line.setLineWidth(qMax(1, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

} // namespace

ReportReasonLabel::ReportReasonLabel(QWidget *parent)
    : QWidget(parent)
    , m_font(font())
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ReportReasonLabel::setText(const QString &text, qsizetype highlightStart, qsizetype highlightLength)
{
    m_text = text;
    // A range that runs past the end is dropped: for a text of 5 characters, start 3 with length 2
    // is kept (3 + 2 = 5), but start 3 with length 3 is reset to 0, 0.
    const bool inside = highlightStart >= 0 && highlightLength > 0 && highlightStart + highlightLength <= text.size();
    m_highlightStart = inside ? highlightStart : 0;
    m_highlightLength = inside ? highlightLength : 0;
    updateGeometry();
    update();
}

void ReportReasonLabel::setTextFont(const QFont &font)
{
    m_font = font;
    updateGeometry();
    update();
}

int ReportReasonLabel::heightForWidth(int width) const
{
    if (m_text.isEmpty())
        return 0;
    QTextLayout layout(m_text, m_font);
    // Rounds up, so a height of 37.4 becomes 38 and the last line is not cut off.
    return int(std::ceil(layOut(layout, width)));
}

QSize ReportReasonLabel::sizeHint() const
{
    // Before the widget has any width, it measures against 200.
    const int w = width() > 0 ? width() : 200;
    return {w, heightForWidth(w)};
}

void ReportReasonLabel::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    QTextLayout layout(m_text, m_font);
    QList<QTextLayout::FormatRange> formats;
    if (m_highlightLength > 0) {
        QTextLayout::FormatRange range;
        range.start = int(m_highlightStart);
        range.length = int(m_highlightLength);
        // Only the range's foreground is set; the rest of the text takes the painter's pen,
        // m_color.
        range.format.setForeground(m_highlightColor);
        formats << range;
    }
    layout.setFormats(formats);
    layOut(layout, width());
    QPainter painter(this);
    painter.setPen(m_color);
    layout.draw(&painter, QPointF(0, 0));
}
