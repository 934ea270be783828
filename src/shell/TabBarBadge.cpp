#include "TabBarBadge.h"

#include "platform/TabBar.h"
#include "platform/ViewTag.h"

#include <QWidget>

#include <cmath>

namespace TabBarBadge {

namespace {
// A quarter of the bar: one item's share of the width for the four tabs.
constexpr float kItemShare = 0.25f;
} // namespace

int badgeX(int index, double barWidth)
{
    const float percentX = float((index + 0.7) * kItemShare);
    return int(std::ceil(percentX * float(barWidth)));
}

int badgeY(double barHeight)
{
    return int(std::ceil(0.1f * float(barHeight)));
}

void showBadgeOnItemIndex(TabBar *tabBar, int index)
{
    if (!tabBar)
        return;
    // A dot already there is placed again rather than rebuilt: a burst of pushes shows it
    // once per payload, and a new styled widget each time costs the main thread.
    QWidget *dot = badgeOnItemIndex(tabBar, index);
    if (!dot) {
        dot = new QWidget(tabBar);
        dot->setObjectName(QStringLiteral("tabBarDot%1").arg(index));
        ViewTag::setTag(dot, kTagBase + index);
        dot->setAttribute(Qt::WA_StyledBackground);
        dot->setStyleSheet(QStringLiteral("background: #ff0000; border-radius: %1px;").arg(kDotSize / 2));
    }
    dot->setGeometry(badgeX(index, tabBar->width()), badgeY(tabBar->height()), kDotSize, kDotSize);
    dot->show();
    dot->raise();
}

void hideBadgeOnItemIndex(TabBar *tabBar, int index)
{
    removeBadgeOnItemIndex(tabBar, index);
}

void removeBadgeOnItemIndex(TabBar *tabBar, int index)
{
    if (!tabBar)
        return;
    const QList<QWidget *> children = tabBar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (ViewTag::tag(child) == kTagBase + index) {
            child->hide();
            child->setParent(nullptr);
            child->deleteLater();
        }
    }
}

QWidget *badgeOnItemIndex(TabBar *tabBar, int index)
{
    if (!tabBar)
        return nullptr;
    const QList<QWidget *> children = tabBar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (ViewTag::tag(child) == kTagBase + index)
            return child;
    }
    return nullptr;
}

} // namespace TabBarBadge
