#include "QoroChartLabel.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

QoroChartLabel::QoroChartLabel()
    : font(boldSystemFontOfSize(9))
    , textColor(85, 85, 85)
    , backgroundColor(Qt::transparent)
{
}

QFont QoroChartLabel::systemFontOfSize(double size)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(qMax(1, qRound(size)));
    return font;
}

QFont QoroChartLabel::boldSystemFontOfSize(double size)
{
    QFont font = systemFontOfSize(size);
    font.setBold(true);
    return font;
}

void QoroChartLabel::paint(QPainter &painter) const
{
    if (frame.width() <= 0 || frame.height() <= 0)
        return;
    if (backgroundColor.alpha() > 0)
        painter.fillRect(frame, backgroundColor);
    if (text.isEmpty())
        return;
    painter.setFont(font);
    painter.setPen(textColor);
    const int flags = int(textAlignment) | Qt::TextSingleLine;
    const bool tooWide = QFontMetricsF(font).horizontalAdvance(text) > frame.width();
    if (tooWide) {
        painter.save();
        painter.setClipRect(QRectF(frame.left(), frame.top() - frame.height(), frame.width(), frame.height() * 3),
                            Qt::IntersectClip);
    }
    painter.drawText(frame, flags, text);
    if (tooWide)
        painter.restore();
}
