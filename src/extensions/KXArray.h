#pragma once

#include <QList>

namespace KXArray {

// Inserts the elements of array into list so that they occupy index, index + 1, ...
// in their order. An index past either end is taken as that end.
template <typename T>
void kx_addObjectsFromArray(QList<T> &list, const QList<T> &array, qsizetype index)
{
    index = qBound(qsizetype(0), index, list.size());
    for (qsizetype i = array.size() - 1; i >= 0; --i)
        list.insert(index, array.at(i));
}

} // namespace KXArray
