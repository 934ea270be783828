#pragma once

#include <QColor>

// Colours and sizes the shared components use, named once.
namespace ComponentsStyle {

inline QColor accent() { return QColor(255, 77, 33); }
inline QColor accentDisabledTitle() { return QColor(255, 181, 169); }
inline QColor hairline() { return QColor(191, 192, 191); }

// Safe-password sheet.
inline constexpr int kPassBarHeight = 120;
inline constexpr int kPassTitleHeight = 40;
inline QColor passSeparator() { return QColor(173, 173, 173); }
inline QColor passFieldBorder() { return QColor(200, 200, 205); }

// Tag cloud.
inline QColor tagTitle() { return QColor(90, 90, 90); }

// Limited text view.
inline QColor placeholderInitial() { return QColor(147, 147, 147); }
inline QColor placeholderAfterEditing() { return QColor(104, 104, 104); }

} // namespace ComponentsStyle
