/*
 * Paints the label itself inside a rounded clip path, so the fill, the stretched pixmap and the
 * text all keep the corners; each setter repaints at once.
 */
#include "RoundedLabel.h"

#include "platform/Label.h"

#include <QPainter>
#include <QPainterPath>

RoundedLabel::RoundedLabel(QWidget *parent)
    : Label(parent)
{
    setTextFormat(Qt::PlainText);
}

void RoundedLabel::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    update();
}

void RoundedLabel::setFillColor(const QColor &color)
{
    m_fillColor = color;
    update();
}

void RoundedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    painter.setClipPath(path);
    // With the default transparent fill, nothing is painted under the picture.
    if (m_fillColor.alpha() > 0)
        painter.fillPath(path, m_fillColor);
    const QPixmap picture = pixmap();
    if (!picture.isNull())
        painter.drawPixmap(rect(), picture);
    if (!text().isEmpty()) {
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        // The text is drawn last, over the picture, using the label's own alignment inside its
        // contents rect.
        painter.drawText(contentsRect(), int(alignment()), text());
    }
}
