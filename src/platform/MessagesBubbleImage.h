#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>

class QPainter;
class QPainterPath;

// The bubble behind a message: a colour drawn in the outgoing (tail bottom right) or the
// incoming (tail bottom left) shape, and a darker colour while highlighted. A default
// made bubble is null: no bubble is drawn.
class MessagesBubbleImage
{
public:
    MessagesBubbleImage() = default;
    MessagesBubbleImage(const QColor &color, const QColor &highlightedColor, bool outgoing);

    bool isNull() const { return !m_color.isValid(); }
    QColor color() const { return m_color; }
    QColor highlightedColor() const { return m_highlightedColor; }
    bool isOutgoing() const { return m_outgoing; }

    // Draws the bubble filling the rectangle.
    void paint(QPainter *painter, const QRectF &rect, bool highlighted = false) const;
    // Draws the bubble in a shape made before (MessagesBubbleImageFactory::bubblePath).
    void paint(QPainter *painter, const QPainterPath &shape, bool highlighted = false) const;
    // The bubble as a picture of that size (transparent outside the shape).
    QImage messageBubbleImage(const QSize &size, bool highlighted = false) const;

private:
    QColor m_color;
    QColor m_highlightedColor;
    bool m_outgoing = true;
};
