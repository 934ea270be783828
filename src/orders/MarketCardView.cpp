/*
 * Paints an opaque white card with a MarketStyle border; since every pixel is filled, Qt may skip
 * erasing behind it.
 */
#include "MarketCardView.h"

#include "MarketStyle.h"

#include <QPainter>

MarketCardView::MarketCardView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MarketCardView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    QPen pen(MarketStyle::kCardBorder);
    pen.setWidthF(MarketStyle::kCardBorderWidth);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Half the pen width, so a stroke centred on the rectangle's edge stays inside the widget.
    const double inset = MarketStyle::kCardBorderWidth / 2;
    painter.drawRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
}
