/*
 * Holds the colours, sizes, offsets and timings that the profile editor's screens read for drawing
 * and layout. They are inline constants, so every including file shares one definition. The layout
 * values are widget units passed straight to setGeometry. The page background and the sheet's
 * cancel title colour alias ArchiveStyle values, so changing those there changes them here too.
 */
#pragma once

#include "ArchiveStyle.h"

#include <QColor>

// The look of the profile editor, its rows, the photo source sheet and the two edit screens.
namespace ProfileEditStyle {

using ArchiveStyle::kPageBackground;
// Colour of the hairlines above and below the edit screens' input strip, which ProfileFieldEditVC
// draws as widgets one unit tall.
inline const QColor kHairline(217, 217, 217);
inline const QColor kRealNameText(118, 118, 118);
// Text colour of the prompt label on the nickname and signature screens.
inline const QColor kPromptText(242, 76, 35);
inline const QColor kSheetHairline(153, 153, 153);
// Binds to ArchiveStyle::kLinkBlue rather than copying it, so the sheet's cancel title follows
// that colour.
inline const QColor &kSheetCancelTitle = ArchiveStyle::kLinkBlue;

inline constexpr double kHairlineWidth = 0.5;

// The rows of the editor.
inline constexpr int kRowsTop = 12;
inline constexpr int kHeaderRowHeight = 70;
inline constexpr int kRowHeight = 45;
inline constexpr int kRowInnerLineInset = 10;
inline constexpr int kExitButtonGap = 20;
inline constexpr int kExitButtonHeight = 45;
inline constexpr int kRowFontSize = 15;
inline constexpr int kRowTitleLeft = 15;
inline constexpr int kRowTitleWidth = 80;
inline constexpr int kRowTitleHeight = 20;
inline constexpr int kRowGap = 10;
inline constexpr int kArrowWidth = 6;
inline constexpr int kArrowHeight = 11;
inline constexpr int kArrowRight = 10;
inline constexpr int kHeadImageSize = 53;
inline constexpr int kLevelWidth = 45;
inline constexpr int kLevelHeight = 20;

// The photo source sheet.
inline constexpr double kSheetHeight = 165;
inline constexpr int kSheetIconPanelHeight = 115;
inline constexpr int kSheetCancelHeight = 50;
inline constexpr int kSheetIconWidth = 41;
inline constexpr int kSheetIconHeight = 57;
inline constexpr int kSheetIconOffset = 60;
inline constexpr int kSheetCancelFontSize = 16;
inline constexpr double kSheetCancelRadius = 5;
inline constexpr double kSheetShowDuration = 0.4;
inline constexpr double kSheetCloseDuration = 0.3;
inline constexpr double kSheetDimAlpha = 0.5;

// The nickname and signature screens.
inline constexpr int kFormSideInset = 12;
// The edit form stacks from these values: the prompt at kPromptTop, the input strip at kInputTop,
// and the confirm button a screen-specific gap below the strip. For the signature screen the
// button's top is 47 + 112 + 14 = 173.
inline constexpr int kPromptTop = 18;
inline constexpr int kPromptHeight = 20;
inline constexpr int kInputTop = 47;
inline constexpr int kNickInputHeight = 44;
inline constexpr int kNickLabelWidth = 63;
inline constexpr int kNickFontSize = 17;
inline constexpr int kNickPromptFontSize = 16;
inline constexpr int kNickButtonGap = 18;
// The signature text view takes this strip less one unit at the top and one at the bottom, so it
// is 110 high.
inline constexpr int kSignInputHeight = 112;
inline constexpr int kSignFontSize = 15;
inline constexpr int kSignPromptFontSize = 14;
inline constexpr int kSignButtonGap = 14;
// Side margin of the signature text view inside the strip; on a 375-wide screen the text view is
// 375 - 2 * 10 = 355 wide.
inline constexpr int kInputSideInset = 10;

// The signature: at most this many characters (UTF-16 units), all Chinese.
inline constexpr int kSignMaxLength = 20;
// Passed as the toast duration when a submitted signature fails the Chinese-character check.
inline constexpr int kSignFormatToastSeconds = 2;

} // namespace ProfileEditStyle
