#pragma once

class QWidget;
class TabBar;

// The red dot on a tab bar item: a circle of 8 points added to the bar with the tag
// 888 + index. Its place comes from the bar's frame when it is shown.
namespace TabBarBadge {

inline constexpr int kTagBase = 888;
inline constexpr int kDotSize = 8;

// Shows the item's one dot, placed for the bar's present size.
void showBadgeOnItemIndex(TabBar *tabBar, int index);
void hideBadgeOnItemIndex(TabBar *tabBar, int index);
// Removes every view of the bar tagged for that item.
void removeBadgeOnItemIndex(TabBar *tabBar, int index);

// The dot of that item, or null.
QWidget *badgeOnItemIndex(TabBar *tabBar, int index);

// The dot's origin for a bar of that size: x = ceil((index + 0.7) / 4 * width),
// y = ceil(0.1 * height), both worked in single precision.
int badgeX(int index, double barWidth);
int badgeY(double barHeight);

} // namespace TabBarBadge
