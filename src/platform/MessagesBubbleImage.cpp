/*
 * Fills the factory's bubble outline with the normal or the highlighted colour. A null bubble
 * draws nothing. The rectangle overload builds the path, and messageBubbleImage() paints that into
 * a fresh transparent image.
 */
#include "MessagesBubbleImage.h"

#include "MessagesBubbleImageFactory.h"

#include <QPainter>
#include <QPainterPath>

MessagesBubbleImage::MessagesBubbleImage(const QColor &color, const QColor &highlightedColor, bool outgoing)
    : m_color(color)
    , m_highlightedColor(highlightedColor)
    , m_outgoing(outgoing)
{
}

void MessagesBubbleImage::paint(QPainter *painter, const QRectF &rect, bool highlighted) const
{
    if (!isNull())
        paint(painter, MessagesBubbleImageFactory::bubblePath(rect, m_outgoing), highlighted);
}

void MessagesBubbleImage::paint(QPainter *painter, const QPainterPath &shape, bool highlighted) const
{
    if (isNull())
        return;
    // Saving and restoring leaves the caller's render hints, pen and brush as they were.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(highlighted ? m_highlightedColor : m_color);
    painter->drawPath(shape);
    painter->restore();
}

QImage MessagesBubbleImage::messageBubbleImage(const QSize &size, bool highlighted) const
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it is cleared first to keep everything outside
    // the shape transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(&painter, QRectF(QPointF(0, 0), QSizeF(size)), highlighted);
    return image;
}
