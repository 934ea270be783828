/*
 * Keeps item heights as runs of equal height, each with its first index and the summed height
 * before it, so offsets and look-ups are binary searches over runs. The first setHeight that
 * changes a value turns storage into one height per item with a Fenwick tree of prefix sums. After
 * that, offsetOf, indexAt and setHeight are logarithmic in the item count. append works in both
 * modes; in the per-item mode it rebuilds the whole index.
 */
#include "TableViewHeightIndex.h"

#include <algorithm>
#include <cmath>

void TableViewHeightIndex::clear()
{
    m_runs.clear();
    m_size = 0;
    m_perItem = false;
    m_heights.clear();
    m_tree.clear();
    m_topBit = 0;
}

void TableViewHeightIndex::append(double height, qsizetype count)
{
    if (count <= 0)
        return;
    if (m_perItem) {
        // Not on any path the table takes (it builds anew, then measures): rebuild.
        m_heights.insert(m_heights.size(), count, height);
        m_size += count;
        const QList<double> heights = m_heights;
        clear();
        for (double h : heights)
            append(h);
        makePerItem();
        return;
    }
    // An equal height extends the last run, so 1000 rows of 44 appended in one call or many make a
    // single run.
    if (!m_runs.isEmpty() && m_runs.last().height == height) {
        m_runs.last().count += count;
    } else {
        const double offset = m_runs.isEmpty() ? 0.0 : m_runs.last().offset + double(m_runs.last().count) * m_runs.last().height;
        m_runs.append({m_size, count, height, offset});
    }
    m_size += count;
}

qsizetype TableViewHeightIndex::runAt(qsizetype index) const
{
    const auto it = std::upper_bound(m_runs.cbegin(), m_runs.cend(), index,
                                     [](qsizetype i, const Run &run) { return i < run.first; });
    // upper_bound finds the first run starting after the index and the run before it holds the
    // item; the index must lie in [0, size()).
    return qsizetype(it - m_runs.cbegin()) - 1;
}

double TableViewHeightIndex::height(qsizetype index) const
{
    Q_ASSERT(index >= 0 && index < m_size);
    return m_perItem ? m_heights.at(index) : m_runs.at(runAt(index)).height;
}

void TableViewHeightIndex::makePerItem()
{
    m_heights.clear();
    m_heights.reserve(m_size);
    for (const Run &run : std::as_const(m_runs))
        m_heights.insert(m_heights.size(), run.count, run.height);
    m_runs.clear();
    m_perItem = true;

    const qsizetype n = m_heights.size();
    m_tree.fill(0.0, n + 1);
    for (qsizetype i = 1; i <= n; ++i) {
        m_tree[i] += m_heights.at(i - 1);
        // Linear Fenwick build: each node, once complete, adds its sum into its parent i +
        // lowbit(i), so node 4 in a tree of 12 feeds node 8.
        const qsizetype parent = i + (i & -i);
        if (parent <= n)
            m_tree[parent] += m_tree.at(i);
    }
    // The largest power of two not above n, where the descent in indexAt starts; n = 12 gives 8.
    m_topBit = 1;
    while (m_topBit * 2 <= n)
        m_topBit *= 2;
}

void TableViewHeightIndex::setHeight(qsizetype index, double height)
{
    // Writing an unchanged height keeps run storage, so re-measuring rows that did not change
    // stays cheap.
    if (this->height(index) == height)
        return;
    if (!m_perItem)
        makePerItem();
    const double delta = height - m_heights.at(index);
    m_heights[index] = height;
    // Fenwick nodes are 1-based, so item i updates from node i + 1 upward.
    for (qsizetype i = index + 1; i < m_tree.size(); i += i & -i)
        m_tree[i] += delta;
}

double TableViewHeightIndex::offsetOf(qsizetype index) const
{
    // Clamped, so offsetOf(size()) is the total and negative indexes give 0.
    index = qBound<qsizetype>(0, index, m_size);
    if (m_perItem) {
        double sum = 0;
        for (qsizetype i = index; i > 0; i -= i & -i)
            sum += m_tree.at(i);
        return sum;
    }
    if (m_runs.isEmpty())
        return 0;
    if (index == m_size) {
        const Run &last = m_runs.last();
        return last.offset + double(last.count) * last.height;
    }
    const Run &run = m_runs.at(runAt(index));
    return run.offset + double(index - run.first) * run.height;
}

qsizetype TableViewHeightIndex::indexAt(double y) const
{
    const qsizetype n = size();
    if (n == 0)
        return -1;
    if (y <= 0)
        return 0;
    // Largest count of leading items whose summed height stays <= y.
    qsizetype position = 0;
    if (m_perItem) {
        double remaining = y;
        // Descends from the top bit, taking each node whose sum still fits in what is left of y.
        // position ends as the count of whole items ending at or before y, which is the index of
        // the item holding y. For heights 10, 20, 30 and y = 25, node 2 (30) is skipped and node 1
        // (10) is taken, giving item 1.
        for (qsizetype bit = m_topBit; bit > 0; bit /= 2) {
            const qsizetype next = position + bit;
            if (next <= n && m_tree.at(next) <= remaining) {
                position = next;
                remaining -= m_tree.at(next);
            }
        }
    } else {
        // The last run starting at or before y holds the answer (later runs start past it).
        const auto it = std::upper_bound(m_runs.cbegin(), m_runs.cend(), y,
                                         [](double value, const Run &run) { return value < run.offset; });
        const Run &run = *(it - 1);
        qsizetype k = run.count;
        // A run of zero height leaves k at the run's count, past its items.
        if (run.height > 0) {
            // Floating division can land one off either way, so the two loops correct k against
            // exact products; a run at offset 0 with height 44 and y = 88 gives k = 2, the item
            // spanning [88, 132).
            const double steps = std::floor((y - run.offset) / run.height);
            k = steps >= double(run.count) ? run.count : qsizetype(qMax(0.0, steps));
            while (k > 0 && run.offset + double(k) * run.height > y)
                --k;
            while (k < run.count && run.offset + double(k + 1) * run.height <= y)
                ++k;
        }
        position = run.first + k;
    }
    // A y at or past the total would give n, so it is clamped to the last item.
    return qMin(position, n - 1);
}
