/*
 * Colours, main-button metrics and the background setter shared by the login screens.
 * kMainButtonRadius is exactly half of kMainButtonHeight (37 / 2), and setBackgroundColor is
 * re-exported from KXView.
 */
#pragma once

#include "extensions/ViewColors.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

// The look the login and activation screens share.
namespace LoginStyle {

inline const QColor kAccent(255, 77, 33);
inline const QColor kDisabledTitle(255, 181, 169);
inline const QColor kHairline(191, 192, 191);
inline const QColor kPageBackground(240, 239, 245);
inline const QColor kLinkBlue(33, 156, 254);

inline constexpr int kMainButtonHeight = 37;
inline constexpr double kMainButtonRadius = 18.5;
inline constexpr int kMainButtonFontSize = 18;

using KXView::setBackgroundColor;

} // namespace LoginStyle
