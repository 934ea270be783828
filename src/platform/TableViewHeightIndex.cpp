#include "TableViewHeightIndex.h"

void TableViewHeightIndex::reset(const QList<double> &heights)
{
    m_heights = heights;
    const qsizetype n = m_heights.size();
    m_tree.fill(0.0, n + 1);
    for (qsizetype i = 1; i <= n; ++i) {
        m_tree[i] += m_heights.at(i - 1);
        const qsizetype parent = i + (i & -i);
        if (parent <= n)
            m_tree[parent] += m_tree.at(i);
    }
    m_topBit = 1;
    while (m_topBit * 2 <= n)
        m_topBit *= 2;
}

void TableViewHeightIndex::setHeight(qsizetype index, double height)
{
    const double delta = height - m_heights.at(index);
    if (delta == 0.0)
        return;
    m_heights[index] = height;
    for (qsizetype i = index + 1; i < m_tree.size(); i += i & -i)
        m_tree[i] += delta;
}

double TableViewHeightIndex::offsetOf(qsizetype index) const
{
    double sum = 0;
    for (qsizetype i = qMin(index, size()); i > 0; i -= i & -i)
        sum += m_tree.at(i);
    return sum;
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
    double remaining = y;
    for (qsizetype bit = m_topBit; bit > 0; bit /= 2) {
        const qsizetype next = position + bit;
        if (next <= n && m_tree.at(next) <= remaining) {
            position = next;
            remaining -= m_tree.at(next);
        }
    }
    return qMin(position, n - 1);
}
