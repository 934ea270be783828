#include "AttributedTextLabel.h"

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

void AttributedTextLabel::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    QTextLayout layout(m_text, m_font);
    if (m_tailFrom >= 0) {
        QTextLayout::FormatRange tail;
        tail.start = m_tailFrom;
        tail.length = int(m_text.size()) - m_tailFrom;
        tail.format.setFont(m_tailFont);
        layout.setFormats({tail});
    }
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return;
    QPainter painter(this);
    painter.setPen(m_color);
    painter.setClipRect(rect());
    layout.draw(&painter, QPointF(0, (height() - line.height()) / 2.0));
}
