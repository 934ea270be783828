#pragma once

#include <QList>
#include <QtGlobal>

// Heights of a table's items (section headers, rows, section footers) in order, with
// O(log n) offset look-ups and single-height updates (a Fenwick tree), so that scrolling
// and measuring one row cost the same for 100 rows as for 10,000.
class TableViewHeightIndex final
{
public:
    void reset(const QList<double> &heights);
    void clear() { reset({}); }

    qsizetype size() const { return m_heights.size(); }
    double height(qsizetype index) const { return m_heights.at(index); }
    void setHeight(qsizetype index, double height);

    double offsetOf(qsizetype index) const; // the sum of the heights before `index`
    double total() const { return offsetOf(size()); }

    // The item whose span [offset, offset + height) holds y: the last item starting at
    // or before y. A y below 0 gives 0, a y at or past the end gives size() - 1 (or -1
    // when there are no items).
    qsizetype indexAt(double y) const;

private:
    QList<double> m_heights;
    QList<double> m_tree; // 1-based Fenwick sums
    qsizetype m_topBit = 0;
};
