/*
 * Paints section index titles as equal lines centred in the bar's height, and turns a press or
 * drag into titleTouched signals, one each time the title under the pointer changes.
 */
#include "TableViewIndexBar.h"

#include <QMouseEvent>
#include <QPainter>

TableViewIndexBar::TableViewIndexBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sectionIndex"));
    QFont small = font();
    small.setPixelSize(11);
    small.setBold(true);
    setFont(small);
}

void TableViewIndexBar::setTitles(const QStringList &titles)
{
    m_titles = titles;
    update();
}

void TableViewIndexBar::setTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

void TableViewIndexBar::setBarColor(const QColor &color)
{
    m_barColor = color;
    update();
}

int TableViewIndexBar::lineHeight() const
{
    if (m_titles.isEmpty())
        return 0;
    // Each line is the font height plus 2, shrunk so all titles fit; 30 titles in a 300-high bar
    // get 10 each.
    return qMin(fontMetrics().height() + 2, height() / int(m_titles.size()));
}

QRect TableViewIndexBar::titleRect(int index) const
{
    const int line = lineHeight();
    const int top = (height() - line * int(m_titles.size())) / 2;
    return QRect(0, top + index * line, width(), line);
}

int TableViewIndexBar::titleAt(int y) const
{
    const int line = lineHeight();
    if (line <= 0)
        return -1;
    const int top = (height() - line * int(m_titles.size())) / 2;
    // Points above or below the block of titles are clamped to the first or last title.
    return qBound(0, (y - top) / line, int(m_titles.size()) - 1);
}

void TableViewIndexBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_barColor.alpha() > 0)
        painter.fillRect(rect(), m_barColor);
    painter.setPen(m_textColor);
    for (int i = 0; i < m_titles.size(); ++i)
        painter.drawText(titleRect(i), Qt::AlignCenter, m_titles.at(i));
}

void TableViewIndexBar::mousePressEvent(QMouseEvent *event)
{
    // Reset so a new press always reports, even on the title reported last.
    m_lastTouched = -1;
    mouseMoveEvent(event);
}

void TableViewIndexBar::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    const int index = titleAt(event->position().toPoint().y());
    // Dragging within one title emits nothing more.
    if (index < 0 || index == m_lastTouched)
        return;
    m_lastTouched = index;
    Q_EMIT titleTouched(index);
}
