#pragma once

#include <QMarginsF>
#include <QSizeF>

class CollectionView;

// The grid of the check-in calendar: square items S = (W - 46) / 7 of the screen width W,
// rows 2 apart, items at least 1 apart, no insets.
class CMCalendarFlowLayout final
{
public:
    CMCalendarFlowLayout();

    static double itemSide();

    QSizeF itemSize;
    double minimumLineSpacing = 2;
    double minimumInteritemSpacing = 1;
    QMarginsF sectionInset;

    void applyTo(CollectionView *collectionView) const;
};
