/*
 * Makes bubbles whose highlighted colour is the base colour darkened by factor 120, and builds the
 * shared bubble outline. The outline is drawn with the tail at bottom right, mirrored for
 * incoming, then moved to the rectangle. The same outline serves as a bitmap mask that clips a
 * media widget.
 */
#include "MessagesBubbleImageFactory.h"

#include <QBitmap>
#include <QPainter>
#include <QWidget>

MessagesBubbleImage MessagesBubbleImageFactory::outgoingMessagesBubbleImageWithColor(const QColor &color) const
{
    return MessagesBubbleImage(color, color.darker(120), true);
}

MessagesBubbleImage MessagesBubbleImageFactory::incomingMessagesBubbleImageWithColor(const QColor &color) const
{
    return MessagesBubbleImage(color, color.darker(120), false);
}

QPainterPath MessagesBubbleImageFactory::bubblePath(const QRectF &rect, bool outgoing)
{
    // The body leaves room for the tail on the sender's side; drawn for outgoing and
    // mirrored for incoming.
    const double w = rect.width();
    const double h = rect.height();
    // The tail takes at most a quarter of the width: at w = 40, at most 10.
    const double tail = qMin(kTailWidth, w / 4);
    const double bodyWidth = w - tail;
    // The radius is capped at half the body's smaller side, so the corners never overlap: a body
    // of 30 × 20 gives r ≤ 10.
    const double r = qMin(kCornerRadius, qMin(bodyWidth, h) / 2);

    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, bodyWidth, h), r, r);
    QPainterPath tailPath;
    // The tail starts on the body's right edge, r above the bottom, and curves out to the corner
    // (w, h) and back.
    tailPath.moveTo(bodyWidth - r, h - r);
    tailPath.lineTo(bodyWidth, h - r);
    tailPath.quadTo(bodyWidth, h - 2, w, h);
    tailPath.quadTo(bodyWidth - r / 2, h, bodyWidth - r, h - 2);
    tailPath.closeSubpath();
    // Uniting the paths makes body and tail one outline with no seam where they overlap.
    path = path.united(tailPath);

    QTransform transform;
    // Mirrors x to w − x, putting the tail bottom left. The translation is applied after the
    // mirror.
    if (!outgoing)
        transform = QTransform(-1, 0, 0, 1, w, 0);
    transform *= QTransform::fromTranslate(rect.left(), rect.top());
    return transform.map(path);
}

void MessagesBubbleImageFactory::applyBubbleImageMaskToMediaView(QWidget *view, bool outgoing)
{
    if (!view || view->size().isEmpty())
        return;
    QBitmap bitmap(view->size());
    bitmap.fill(Qt::color0);
    QPainter painter(&bitmap);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::color1);
    painter.drawPath(bubblePath(QRectF(QPointF(0, 0), QSizeF(view->size())), outgoing));
    painter.end();
    // Only pixels set to color1 inside the outline stay visible.
    view->setMask(bitmap);
}
