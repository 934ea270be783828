#pragma once

#include "MessagesBubbleImage.h"

#include <QPainterPath>

class QWidget;

// Makes the chat's bubbles from a colour, and cuts media views to the same shape.
//
//     MessagesBubbleImageFactory factory;
//     m_outgoing = factory.outgoingMessagesBubbleImageWithColor(QColor(66, 174, 249));
class MessagesBubbleImageFactory
{
public:
    MessagesBubbleImage outgoingMessagesBubbleImageWithColor(const QColor &color) const;
    MessagesBubbleImage incomingMessagesBubbleImageWithColor(const QColor &color) const;

    // The bubble's outline in the rectangle: rounded corners and a tail at the bottom
    // corner of the sender's side (right for outgoing, left for incoming).
    static QPainterPath bubblePath(const QRectF &rect, bool outgoing);
    // Cuts the view (at its current size) to the bubble shape.
    static void applyBubbleImageMaskToMediaView(QWidget *view, bool outgoing);

    static constexpr double kCornerRadius = 16;
    static constexpr double kTailWidth = 6;
};
