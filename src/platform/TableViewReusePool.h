#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <algorithm>
#include <functional>
#include <optional>

// Cells waiting for reuse, by reuse identifier, and the factories registered for the
// identifiers. Pooled cells stay children of their view, hidden.
template <class Cell>
class TableViewReusePool final
{
public:
    using Factory = std::function<Cell *(const QString &identifier)>;

    void registerFactory(const QString &identifier, Factory factory)
    {
        if (factory)
            m_factories.insert(identifier, std::move(factory));
        else
            m_factories.remove(identifier);
    }
    bool isRegistered(const QString &identifier) const { return m_factories.contains(identifier); }

    // A pooled cell of that identifier, or null.
    Cell *take(const QString &identifier)
    {
        auto it = m_pool.find(identifier);
        if (it == m_pool.end())
            return nullptr;
        while (!it->isEmpty()) {
            if (Cell *cell = it->takeLast().data())
                return cell;
        }
        return nullptr;
    }

    // A new cell from the registered factory, or null when none is registered.
    Cell *create(const QString &identifier) const
    {
        const auto it = m_factories.constFind(identifier);
        return it == m_factories.constEnd() ? nullptr : (*it)(identifier);
    }

    void put(Cell *cell) { m_pool[cell->reuseIdentifier()].append(cell); }

    qsizetype pooledCount() const
    {
        qsizetype count = 0;
        for (const auto &cells : m_pool) {
            for (const auto &cell : cells)
                count += cell ? 1 : 0;
        }
        return count;
    }

private:
    QHash<QString, Factory> m_factories;
    QHash<QString, QList<QPointer<Cell>>> m_pool;
};

// The cells on screen of a list, grid or pager, keyed by index path or page.
template <class Key, class Cell>
using VisibleCells = QHash<Key, QPointer<Cell>>;

template <class Key, class Cell>
std::optional<Key> keyOfVisibleCell(const VisibleCells<Key, Cell> &visible, const Cell *cell)
{
    for (auto it = visible.cbegin(); it != visible.cend(); ++it) {
        if (it.value() == cell)
            return it.key();
    }
    return std::nullopt;
}

// Keys of the live cells, in order.
template <class Key, class Cell>
QList<Key> sortedVisibleKeys(const VisibleCells<Key, Cell> &visible)
{
    QList<Key> keys;
    keys.reserve(visible.size());
    for (auto it = visible.cbegin(); it != visible.cend(); ++it) {
        if (it.value())
            keys.append(it.key());
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

template <class Key, class Cell>
QList<Cell *> sortedVisibleCells(const VisibleCells<Key, Cell> &visible)
{
    QList<Cell *> cells;
    const QList<Key> keys = sortedVisibleKeys(visible);
    cells.reserve(keys.size());
    for (const Key &key : keys)
        cells.append(visible.value(key));
    return cells;
}
