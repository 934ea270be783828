/*
 * A hand-painted panel. It draws a rounded fill with no outline and then, if a border colour is
 * set, a one-pixel hairline at half alpha. The hairline is inset half a pixel so it lands on whole
 * pixels.
 */
#include "FormBoxView.h"

#include <QPainter>

FormBoxView::FormBoxView(const QColor &fill, QWidget *parent)
    : QWidget(parent)
    , m_fill(fill)
{
}

void FormBoxView::setBorderColor(const QColor &color)
{
    m_border = color;
    update();
}

void FormBoxView::setCornerRadius(double radius)
{
    m_radius = radius;
    update();
}

void FormBoxView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Antialiasing is turned on only for rounded corners, so square edges stay sharp.
    painter.setRenderHint(QPainter::Antialiasing, m_radius > 0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    const QRectF area = QRectF(rect());
    painter.drawRoundedRect(area, m_radius, m_radius);
    // A default QColor is invalid, so no border is drawn until setBorderColor is called.
    if (m_border.isValid()) {
        // Half a point: one pixel at half strength.
        QColor line = m_border;
        line.setAlphaF(0.5);
        painter.setPen(QPen(line, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    }
}
