/*
 * Fills its whole rect with one stored colour. Clicks pass through it, and a new colour repaints
 * it.
 */
#include "FilledView.h"

#include <QPainter>

FilledView::FilledView(const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FilledView::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void FilledView::paintEvent(QPaintEvent *)
{
    // A fully transparent colour paints nothing at all.
    if (m_color.alpha() > 0)
        QPainter(this).fillRect(rect(), m_color);
}
