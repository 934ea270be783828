#pragma once

#include <QColor>
#include <QString>

// Colours and sizes of the order chat.
namespace DisputesStyle {

inline const QColor kBackground(240, 239, 245);
inline const QColor kOutgoingBubble(66, 174, 249);
inline const QColor kIncomingBubble(210, 211, 212);
inline const QColor kSendBackground(255, 77, 33);
inline const QColor kSendDisabledTitle(255, 181, 169);
inline constexpr double kTopLabelHeight = 20;
inline constexpr int kBubbleFontSize = 17;

inline QString css(const QColor &color)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(color.red()).arg(color.green()).arg(color.blue());
}

} // namespace DisputesStyle
