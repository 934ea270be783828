/*
 * Paints a grey box with a small framed landscape centred in it, at whatever size the widget has.
 */
#include "MessagesMediaPlaceholderView.h"

#include <QPainter>
#include <QPainterPath>

MessagesMediaPlaceholderView::MessagesMediaPlaceholderView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("mediaPlaceholderView"));
}

void MessagesMediaPlaceholderView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), backgroundColor());
    // A small framed landscape in the middle.
    const QColor sign(190, 190, 196);
    QRectF frame(0, 0, 36, 28);
    // E.g. in a 210 x 150 view the centre is (105,75), so the 36 x 28 frame spans x 87 to 123 and
    // y 61 to 89.
    frame.moveCenter(QRectF(rect()).center());
    painter.setPen(QPen(sign, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame, 3, 3);
    // Hills filled inside the frame, then a sun of radius 3 near its top-right corner, both in the
    // frame's colour.
    QPainterPath hill;
    hill.moveTo(frame.left() + 4, frame.bottom() - 4);
    hill.lineTo(frame.left() + 14, frame.top() + 12);
    hill.lineTo(frame.left() + 22, frame.bottom() - 8);
    hill.lineTo(frame.left() + 27, frame.top() + 15);
    hill.lineTo(frame.right() - 4, frame.bottom() - 4);
    hill.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(sign);
    painter.drawPath(hill);
    painter.drawEllipse(QPointF(frame.right() - 9, frame.top() + 8), 3, 3);
}
