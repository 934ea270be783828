/*
 * Draws a chart label: the constructor gives it the chart look, shownText elides the text to the
 * frame's width, and paint fills the background and draws that text on one line.
 */
#include "QoroChartLabel.h"

#include "platform/Label.h"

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
    // Rounded pixel size, never below 1: 9 gives 9, 0.4 gives 1.
    font.setPixelSize(qMax(1, qRound(size)));
    return font;
}

QFont QoroChartLabel::boldSystemFontOfSize(double size)
{
    QFont font = systemFontOfSize(size);
    font.setBold(true);
    return font;
}

QString QoroChartLabel::shownText() const
{
    return Label::elideTail(text, font, frame.width());
}

void QoroChartLabel::paint(QPainter &painter) const
{
    if (frame.width() <= 0 || frame.height() <= 0)
        return;
    // The background is filled even when there is no text.
    if (backgroundColor.alpha() > 0)
        painter.fillRect(frame, backgroundColor);
    if (text.isEmpty())
        return;
    painter.setFont(font);
    painter.setPen(textColor);
    const int flags = int(textAlignment) | Qt::TextSingleLine;
    painter.drawText(frame, flags, shownText());
}
