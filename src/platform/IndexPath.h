#pragma once

#include <QHashFunctions>
#include <QMetaType>
#include <QtGlobal>

#include <compare>

// The position of a row (table) or item (collection, paging view): section, then
// row within it. Ordered by section, then row.
struct IndexPath
{
    qint64 section = 0;
    qint64 row = 0;

    qint64 item() const { return row; } // the collection views' name for the row

    static IndexPath indexPathForRow(qint64 row, qint64 section) { return IndexPath{section, row}; }
    static IndexPath indexPathForItem(qint64 item, qint64 section) { return IndexPath{section, item}; }

    friend bool operator==(const IndexPath &, const IndexPath &) = default;
    friend auto operator<=>(const IndexPath &, const IndexPath &) = default;
};

inline size_t qHash(const IndexPath &indexPath, size_t seed = 0) noexcept
{
    return qHashMulti(seed, indexPath.section, indexPath.row);
}

Q_DECLARE_METATYPE(IndexPath)
