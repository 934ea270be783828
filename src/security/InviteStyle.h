#pragma once

#include "SecurityStyle.h"

#include <QColor>

// The look of the invitation screens and their choosers.
namespace InviteStyle {

// The security centre's page, lines, accent and pale button title.
using SecurityStyle::kAccent;
using SecurityStyle::kBorderWidth;
using SecurityStyle::kDisabledTitle;
using SecurityStyle::kHairline;
using SecurityStyle::kPageBackground;

inline const QColor kIntroText(65, 66, 71);
inline const QColor kPanelLine(203, 203, 203);
inline const QColor kConfirmDisabledTitle(255, 169, 156);
inline const QColor kSuccessGreen(62, 192, 98);
inline const QColor kIndexBlue(0, 122, 255);
// The verification-code button: orange-red while it can be used, grey otherwise.
inline const QColor kCodeActive(255, 110, 82);
inline const QColor kCodeInactive(185, 185, 185);

inline constexpr int kSideMargin = 12;

// The invitation form.
inline constexpr int kIntroHeight = 57;
inline constexpr int kHeadingHeight = 54;
inline constexpr int kRowHeight = 46;
inline constexpr int kRowTitleWidth = 95;
inline constexpr int kRowTitleHeight = 15;
inline constexpr int kRowFontSize = 14;
inline constexpr int kButtonGap = 20;
inline constexpr int kContentBottomGap = 20;

// Pill buttons: screen width - 24, 37 high, fully rounded.
inline constexpr int kPillHeight = 37;
inline constexpr double kPillRadius = 18.5;
inline constexpr int kPillFontSize = 18;

// Seconds a message stays: the invitation and the login-number chooser use 1 s.
inline constexpr int kShortMessageSeconds = 1;

inline const char *const kMalformedReply = "数据错误";

} // namespace InviteStyle
