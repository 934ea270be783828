#pragma once

#include <QList>
#include <QtGlobal>

// Heights of a table's items (section headers, rows, section footers) in order, with
// offset look-ups that cost the same for 100 rows as for 10,000. Items are appended in
// runs of equal height, so a list of rows of one fixed height is a handful of runs and
// costs nothing per row to build or query (O(log runs)). The first height change that
// breaks a run turns the index into one height per item with a Fenwick tree: O(log n)
// look-ups and single-height updates.
class TableViewHeightIndex final
{
public:
    void clear();
    // Adds `count` items of that height at the end.
    void append(double height, qsizetype count = 1);

    qsizetype size() const { return m_size; }
    double height(qsizetype index) const;
    void setHeight(qsizetype index, double height);

    double offsetOf(qsizetype index) const; // the sum of the heights before `index`
    double total() const { return offsetOf(size()); }

    // The item whose span [offset, offset + height) holds y: the last item starting at
    // or before y. A y below 0 gives 0, a y at or past the end gives size() - 1 (or -1
    // when there are no items).
    qsizetype indexAt(double y) const;

    // Whether the index holds one height per item (after a height change broke a run).
    bool isPerItem() const { return m_perItem; }

private:
    struct Run
    {
        qsizetype first; // index of its first item
        qsizetype count;
        double height;
        double offset; // the sum of the heights before it
    };
    qsizetype runAt(qsizetype index) const; // the run holding the item
    void makePerItem();

    QList<Run> m_runs;
    qsizetype m_size = 0;

    bool m_perItem = false;
    QList<double> m_heights;
    QList<double> m_tree; // 1-based Fenwick sums
    qsizetype m_topBit = 0;
};
