#pragma once

#include "archive/ArchiveStyle.h"
#include "extensions/ViewColors.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

// The look the security centre and its change screens share.
namespace SecurityStyle {

// The archive tab opens the security centre: its page, lines, accent and links look the same.
using ArchiveStyle::kAccent;
using ArchiveStyle::kHairline;
using ArchiveStyle::kLinkBlue;
using ArchiveStyle::kPageBackground;
using ArchiveStyle::kRowLabel;
inline const QColor kDisabledTitle(255, 181, 169);
inline const QColor kWarning(255, 0, 0); // plain red

inline constexpr double kBorderWidth = 0.5;
// Boxes reach this far past both screen edges, so only their top and bottom borders show.
inline constexpr int kBoxOverhang = 1;

inline constexpr int kSubmitButtonHeight = 37;
inline constexpr int kSubmitButtonSideInset = 12; // width = screen width - 24
inline constexpr double kSubmitButtonRadius = 18.5;
inline constexpr int kSubmitButtonFontSize = 18;

// The step headers of the change forms.
inline constexpr int kStepIconSize = 18;
inline constexpr int kStepIconLeft = 14;
inline constexpr int kStepIconTop = 25;
inline constexpr int kStepLabelGap = 5;
inline constexpr int kStepLabelFontSize = 12;

inline constexpr int kFormRowHeight = 45;
inline constexpr int kFormLabelLeft = 15;
inline constexpr int kFormLabelWidth = 85;
inline constexpr int kFormFontSize = 14;
inline constexpr int kHintFontSize = 10;
inline constexpr int kContentBottomGap = 22;

// Messages of the form screens: failures and successes stay this long.
inline constexpr int kReplyMessageSeconds = 1;

using KXView::setBackgroundColor;
using KXView::setTextColor;

} // namespace SecurityStyle
