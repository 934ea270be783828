#pragma once

#include "extensions/ViewColors.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

// The look the account tab and its order lists share.
namespace AccountStyle {

inline const QColor kPageBackground(240, 239, 245);
inline const QColor kUnderline(242, 76, 35);
inline const QColor kCaption(131, 131, 131);
inline const QColor kSelectedCaption(255, 110, 82);
inline const QColor kBadge(163, 163, 163);
inline const QColor kSelectedBadge(255, 0, 0);

inline constexpr int kHeaderBarHeight = 43;
inline constexpr int kContainerTop = 50; // a 7-point strip of background under the bar
// Screen height less the bar, the navigation bar with the status bar, the tab bar and the strip.
inline constexpr int kContainerHeightInset = 43 + 64 + 44 + 7;

inline constexpr int kCaptionWidth = 65;
inline constexpr int kBadgeGap = 6;
inline constexpr int kBadgeHeight = 15;
inline constexpr double kBadgeRadius = 7;
inline constexpr int kUnderlineWidth = 91;
inline constexpr int kUnderlineHeight = 3;
inline constexpr int kMovedUnderlineHeight = 4;
inline constexpr double kUnderlineDuration = 0.2;

using KXView::setBackgroundColor;

} // namespace AccountStyle
