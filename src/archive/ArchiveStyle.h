#pragma once

#include "extensions/ViewColors.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

// The look the archive tab and the screens it opens share.
namespace ArchiveStyle {

inline const QColor kPageBackground(240, 239, 245);
inline const QColor kHairline(191, 192, 191);
inline const QColor kAccent(255, 77, 33);
inline const QColor kRowLabel(106, 106, 106);
inline const QColor kLinkBlue(59, 173, 252);
inline const QColor kSecondaryText(153, 153, 153);
inline const QColor kTeamHeader(78, 198, 120);
inline const QColor kTeamBorder(166, 226, 187);
inline const QColor kTeamTint(237, 249, 241);

inline constexpr int kHeaderHeight = 71;
inline constexpr int kBranchBarHeight = 45;
inline constexpr int kPageTop = kHeaderHeight + kBranchBarHeight;

inline constexpr double kPageSwitchDuration = 0.8;
inline constexpr double kUnderlineDuration = 0.3;
inline constexpr double kRuleSheetFadeDuration = 0.4;

// The empty-list picture of the team and the messages.
inline const char kEmptyListImage[] = "profile_evaluate_logo";

using KXView::setBackgroundColor;
using KXView::setTextColor;

} // namespace ArchiveStyle
