/*
 * Holds the check-in calendar's grid metrics and copies them onto a CollectionView. The item side
 * is derived once from the screen width.
 */
#include "CMCalendarFlowLayout.h"

#include "platform/CollectionView.h"
#include "platform/Screen.h"

CMCalendarFlowLayout::CMCalendarFlowLayout()
    : itemSize(itemSide(), itemSide())
{
}

double CMCalendarFlowLayout::itemSide()
{
    // For a 375-wide screen this gives 329 / 7 = 47.0. The size is fixed at construction and does
    // not follow later width changes.
    return (Screen::mainScreen()->width() - 46) / 7.0;
}

void CMCalendarFlowLayout::applyTo(CollectionView *collectionView) const
{
    collectionView->setItemSize(itemSize);
    collectionView->setMinimumLineSpacing(minimumLineSpacing);
    collectionView->setMinimumInteritemSpacing(minimumInteritemSpacing);
    collectionView->setSectionInset(sectionInset);
}
