/*
 * Checks TableViewHeightIndex against Reference, which keeps one height per item and finds offsets
 * and hit items by summing linearly. Each data row appends runs of (height, count) to both,
 * requires the index to stay in run form, and compares them with verifySame. It then sets measured
 * heights at four items, which must switch the index to per-item form, and clears it to show it
 * returns to runs. A separate test appends a run of a million rows and checks it stays in run
 * form, with exact arithmetic at its middle and its end.
 */
#include "TestRegistry.h"

#include "platform/TableViewHeightIndex.h"

#include <QTest>

// The height index against a plain list of heights: every height, every offset and the
// item found at many points agree, while built from runs and after heights change.

namespace {

struct Reference
{
    QList<double> heights;

    // Sums the heights before index; an index past the end gives the total, e.g. heights {28, 44}
    // give offsetOf(5) == 72.
    double offsetOf(qsizetype index) const
    {
        double sum = 0;
        for (qsizetype i = 0; i < index && i < heights.size(); ++i)
            sum += heights.at(i);
        return sum;
    }
    // Returns -1 when empty and 0 for y <= 0, then advances while the next item's start is <= y.
    // With {28, 44}, y == 28 gives item 1, because a boundary belongs to the item below it.
    // Zero-height items are stepped over: {0, 0, 90} at y == 10 gives 2. A y past the total clamps
    // to the last item.
    qsizetype indexAt(double y) const
    {
        if (heights.isEmpty())
            return -1;
        if (y <= 0)
            return 0;
        qsizetype position = 0;
        while (position < heights.size() && offsetOf(position + 1) <= y)
            ++position;
        return qMin(position, heights.size() - 1);
    }
};

using Runs = QList<QPair<double, int>>; // height, count

void verifySame(const TableViewHeightIndex &index, const Reference &reference)
{
    QCOMPARE(index.size(), reference.heights.size());
    const double total = reference.offsetOf(reference.heights.size());
    QCOMPARE(index.total(), total);
    for (qsizetype i = 0; i < reference.heights.size(); ++i) {
        QCOMPARE(index.height(i), reference.heights.at(i));
        QCOMPARE(index.offsetOf(i), reference.offsetOf(i));
    }
    // Offsets past the end must clamp to the total, as the reference does.
    QCOMPARE(index.offsetOf(index.size() + 5), total);
    // The sweep starts below zero and ends past the total, so both clamped ends and every
    // half-unit boundary are compared.
    for (double y = -10; y <= total + 20; y += 0.5)
        QCOMPARE(index.indexAt(y), reference.indexAt(y));
}

} // namespace

class TableViewHeightIndexTest final : public QObject
{
    Q_OBJECT
private slots:
    void agreesWithAPlainList_data()
    {
        QTest::addColumn<Runs>("runs");
        QTest::newRow("empty") << Runs{};
        QTest::newRow("one run") << Runs{{44, 30}};
        QTest::newRow("sections of fixed rows") << Runs{{28, 1}, {44, 20}, {0, 1}, {28, 1}, {44, 7}, {0, 1}};
        QTest::newRow("empty headers and sections") << Runs{{0, 1}, {0, 1}, {0, 1}, {90, 5}, {0, 2}, {18, 1}};
        QTest::newRow("equal runs merge") << Runs{{44, 3}, {44, 4}, {60, 1}, {60, 2}, {44, 1}};
        QTest::newRow("fractional heights") << Runs{{12.5, 3}, {33.25, 4}, {0.75, 9}};
        QTest::newRow("varying per item") << Runs{{30, 1}, {40, 1}, {50, 1}, {60, 1}, {30, 1}, {40, 1}};
    }
    void agreesWithAPlainList()
    {
        QFETCH(Runs, runs);
        TableViewHeightIndex index;
        Reference reference;
        for (const auto &[height, count] : runs) {
            index.append(height, count);
            // Inserts count copies of height at the end, expanding the run item by item.
            reference.heights.insert(reference.heights.size(), count, height);
        }
        // Appended runs alone, including runs of equal height in a row, must not force per-item
        // storage.
        QVERIFY(!index.isPerItem());
        verifySame(index, reference);
        if (QTest::currentTestFailed() || reference.heights.isEmpty())
            return;

        // Setting a height it already has changes nothing.
        index.setHeight(0, reference.heights.at(0));
        QVERIFY(!index.isPerItem());

        // Measured rows: heights change here and there, a zero height among them.
        const qsizetype n = reference.heights.size();
        // The first, middle, last and one-third items; for n == 11 these are 0, 5, 10 and 3. The
        // item at n / 3 gets 0 and the others get 17 + i. With one item all four are item 0, so
        // each call sets it to 0.
        for (qsizetype i : {qsizetype(0), n / 2, n - 1, n / 3}) {
            const double height = i == n / 3 ? 0.0 : 17.0 + double(i);
            index.setHeight(i, height);
            reference.heights[i] = height;
            verifySame(index, reference);
            if (QTest::currentTestFailed())
                return;
        }
        // Heights that differ from their runs must leave the index in per-item form.
        QVERIFY(index.isPerItem());

        // Built anew, it starts from runs again.
        index.clear();
        QCOMPARE(index.size(), qsizetype(0));
        QCOMPARE(index.indexAt(10), qsizetype(-1));
        index.append(44, 3);
        QVERIFY(!index.isPerItem());
        // Three rows of 44 give 132.
        QCOMPARE(index.total(), 132.0);
    }

    void aLongListOfOneHeightStaysRuns()
    {
        TableViewHeightIndex index;
        index.append(28);
        // One item of 28, a million of 66, then one of 0: item 0 is 28, items 1 to 1000000 are 66,
        // and item 1000001 is 0.
        index.append(66, 1000000);
        index.append(0);
        QVERIFY(!index.isPerItem());
        QCOMPARE(index.total(), 28.0 + 66.0 * 1000000);
        // Items 1 to 500000 end at 28 + 66 * 500000, so one unit further lies in item 500001.
        QCOMPARE(index.indexAt(28 + 66.0 * 500000 + 1), qsizetype(500001));
        // 999998 rows of 66 lie between the first item and item 999999.
        QCOMPARE(index.offsetOf(999999), 28.0 + 66.0 * 999998);
        QCOMPARE(index.height(1000001), 0.0);
    }
};

REGISTER_TEST(TableViewHeightIndexTest);
#include "TableViewHeightIndexTest.moc"
