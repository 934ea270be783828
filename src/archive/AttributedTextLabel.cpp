#include "AttributedTextLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

AttributedTextLabel::AttributedTextLabel(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void AttributedTextLabel::setText(const QString &text, const QFont &font, int tailFrom, const QFont &tailFont)
{
    m_text = text;
    m_font = font;
    m_tailFrom = tailFrom >= 0 && tailFrom < text.size() ? tailFrom : -1;
    m_tailFont = tailFont;
    update();
}

void AttributedTextLabel::setTextColor(const QColor &color)
{
    m_color = color;
    update();
}

namespace {
// One line of the text; the tail run from `tailFrom` in its own font.
void layOut(QTextLayout &layout, const QString &text, int tailFrom, const QFont &tailFont)
{
    layout.setText(text);
    if (tailFrom >= 0 && tailFrom < text.size()) {
        QTextLayout::FormatRange tail;
        tail.start = tailFrom;
        tail.length = int(text.size()) - tailFrom;
        tail.format.setFont(tailFont);
        layout.setFormats({tail});
    } else {
        layout.clearFormats();
    }
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
}
} // namespace

QString AttributedTextLabel::shownText() const
{
    QTextLayout layout(QString(), m_font);
    layOut(layout, m_text, m_tailFrom, m_tailFont);
    const QTextLine line = layout.lineAt(0);
    if (!line.isValid() || line.naturalTextWidth() <= width())
        return m_text;
    // Too wide: the start of the text and "…", as the phone's label ends a line.
    const QChar ellipsis(0x2026);
    const double ellipsisWidth = qMax(QFontMetricsF(m_font).horizontalAdvance(ellipsis),
                                      QFontMetricsF(m_tailFont).horizontalAdvance(ellipsis));
    const int cut = line.xToCursor(qMax(0.0, width() - ellipsisWidth), QTextLine::CursorBetweenCharacters);
    int end = qBound(0, cut, int(m_text.size()));
    while (end > 0) {
        const QString candidate = m_text.left(end) + ellipsis;
        QTextLayout trial(QString(), m_font);
        layOut(trial, candidate, m_tailFrom, m_tailFont);
        if (trial.lineAt(0).naturalTextWidth() <= width())
            return candidate;
        --end;
    }
    return QString(ellipsis);
}

void AttributedTextLabel::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    QTextLayout layout(QString(), m_font);
    layOut(layout, shownText(), m_tailFrom, m_tailFont);
    const QTextLine line = layout.lineAt(0);
    if (!line.isValid())
        return;
    QPainter painter(this);
    painter.setPen(m_color);
    painter.setClipRect(rect());
    layout.draw(&painter, QPointF(0, (height() - line.height()) / 2.0));
}
