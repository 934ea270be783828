#include "AttributedTextLabel.h"

#include "platform/Label.h"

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
    m_shownForWidth = -1;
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
    if (m_shownForWidth == width())
        return m_shown;
    m_shownForWidth = width();
    // The platform label's rule, run by run: the head in its font, then what room is left for the tail.
    if (m_tailFrom < 0) {
        m_shown = Label::elideTail(m_text, m_font, width());
        return m_shown;
    }
    const QString head = m_text.left(m_tailFrom);
    const double headWidth = QFontMetricsF(m_font).horizontalAdvance(head);
    const QString tail = m_text.mid(m_tailFrom);
    if (headWidth > width())
        m_shown = Label::elideTail(head, m_font, width(), true);
    else
        m_shown = head + Label::elideTail(tail, m_tailFont, width() - headWidth);
    return m_shown;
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
