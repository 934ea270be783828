/*
 * Wraps text to a width and adds fixed extra space between lines. One layOut routine does the
 * geometry for both heightForText, which passes a draw step that does nothing, and paintEvent,
 * which draws each paragraph, so the measured height always matches what is painted.
 */
#include "SpacedTextLabel.h"

#include <QPainter>
#include <QTextLayout>

namespace {

// Lays the text out at the width; calls draw for every line with its top.
template <class Draw>
double layOut(const QString &text, const QFont &font, double lineSpacing, double width, double firstLineIndent,
             Draw draw)
{
    double y = 0;
    bool first = true;
    // Each paragraph gets its own QTextLayout. Lines are positioned with a running y shared across
    // paragraphs, so all positions are relative to the label's top.
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (const QString &paragraph : paragraphs) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // Only the very first line of the whole text is indented, not the first line of each
            // paragraph. The indent is clamped to [0, width], and the line width is kept at least
            // 1 so a zero-width label still lays out.
            const double indent = first ? qBound(0.0, firstLineIndent, width) : 0;
            line.setLineWidth(qMax(1.0, width - indent));
            // Spacing goes only between lines. For example, three lines of height 17 with spacing
            // 4 give 17·3 + 4·2 = 59.
            if (!first)
                y += lineSpacing;
            first = false;
            line.setPosition(QPointF(indent, y));
            y += line.height();
        }
        layout.endLayout();
        // Drawing happens per paragraph because each layout dies at the end of the loop iteration.
        // Its lines already carry absolute positions.
        draw(layout);
    }
    return y;
}

} // namespace

SpacedTextLabel::SpacedTextLabel(const QString &text, const QFont &font, const QColor &color, double lineSpacing,
                                 QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_color(color)
    , m_lineSpacing(lineSpacing)
{
    setFont(font);
}

void SpacedTextLabel::setFirstLineIndent(double indent)
{
    m_firstLineIndent = indent;
    update();
}

double SpacedTextLabel::heightForText(const QString &text, const QFont &font, double lineSpacing, double width,
                                      double firstLineIndent)
{
    // Measures only, then adds 1. For example, 59 becomes 60.
    return layOut(text, font, lineSpacing, width, firstLineIndent, [](QTextLayout &) {}) + 1;
}

void SpacedTextLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(m_color);
    layOut(m_text, font(), m_lineSpacing, width(), m_firstLineIndent, [&painter](QTextLayout &layout) { layout.draw(&painter, QPointF()); });
}
