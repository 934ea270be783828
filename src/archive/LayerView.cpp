/*
 * Paints a box from three settings: a fill, a border drawn inside the edges, and a corner radius.
 * Each setter stores its value and calls update(), and paintEvent rebuilds the rounded outline
 * from the current values on every paint, so nothing is cached.
 */
#include "LayerView.h"

#include <QPainter>
#include <QPainterPath>

LayerView::LayerView(QWidget *parent)
    : QWidget(parent)
{
}

void LayerView::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    update();
}

void LayerView::setBorder(double width, const QColor &color)
{
    m_borderWidth = width;
    m_borderColor = color;
    update();
}

void LayerView::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    update();
}

void LayerView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Smoothing is only needed for curved corners or a border; a plain fill keeps sharp pixel
    // edges.
    painter.setRenderHint(QPainter::Antialiasing, m_cornerRadius > 0 || m_borderWidth > 0);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    if (m_backgroundColor.alpha() > 0)
        painter.fillPath(outline, m_backgroundColor);
    if (m_borderWidth > 0) {
        // The border lies inside the edges, as a layer's border does.
        const double inset = m_borderWidth / 2;
        QPainterPath border;
        border.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), m_cornerRadius, m_cornerRadius);
        painter.setPen(QPen(m_borderColor, m_borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(border);
    }
}
