/*
 * Sizes in points and colours shared by those sheets, plus css(), which turns a colour into a
 * style-sheet rgba() value; being inline, each has one definition across all including files.
 */
#pragma once

#include <QColor>
#include <QString>

// The look of the share and harvest sheets and the wallet chooser.
namespace ApplicationSheetStyle {

inline constexpr int kBarHeight = 50;
inline constexpr int kAccessoryHeight = 42;
inline constexpr int kChooserHeight = 340;
inline constexpr int kChooserTitleHeight = 50;
inline constexpr int kChooserRowHeight = 70;

inline const QColor kConfirmBackground(255, 77, 33);
inline const QColor kConfirmDisabledTitle(255, 181, 169);
inline const QColor kFieldBorder(200, 200, 205);
inline const QColor kAccessoryBorder(221, 221, 221);
inline const QColor kHintText(255, 77, 33);
inline const QColor kSwitchTitle(34, 174, 255);
inline const QColor kChooserLine(173, 173, 173);
inline const QColor kBalanceText(156, 156, 156);
// Black at alpha 128 of 255, roughly half transparent.
inline const QColor kCoverDim(0, 0, 0, 128);
inline const QColor kDisabledRowCover(255, 255, 255, 153);

inline QString css(const QColor &color)
{
    // For example, kCoverDim becomes "rgba(0,0,0,128)"; alpha is written as its 0–255 integer.
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

} // namespace ApplicationSheetStyle
