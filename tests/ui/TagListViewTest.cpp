/*
 * Checks how TagListView lays tag buttons out in rows and how CMTagButton reacts to selection.
 * Each test builds a TestEnvironment first, then a view with a given frame. viewWithListArray
 * creates the buttons and sizes the view, while tagListViewHeight predicts that height from the
 * texts alone, and the tests compare the two. Layout tests read button positions back through
 * tagButtons. Selection tests click buttons with QTest and record what reaches the delegate
 * through RecordingTagDelegate.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "ui/CMTagButton.h"
#include "ui/TagListView.h"

#include <QLabel>
#include <QTest>

namespace {
// Delegate that keeps every selectTagClick call in order, so a test can compare the whole sequence
// of text and selected-state pairs.
class RecordingTagDelegate final : public QObject, public TagListViewDelegate
{
public:
    QList<QPair<QString, bool>> calls;
    void selectTagClick(const QString &text, bool selected) override { calls.append({text, selected}); }
};

// Returns the first button in tagButtons order whose title equals the text, or null when none has
// it, which overWideTextIsSkipped relies on.
CMTagButton *tagWithTitle(TagListView *view, const QString &title)
{
    for (CMTagButton *tag : view->tagButtons()) {
        if (tag->title() == title)
            return tag;
    }
    return nullptr;
}
} // namespace

class TagListViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void heights_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("rows");
        // An empty list gives a zero-height view and no rows.
        QTest::newRow("empty") << 320 << QStringList() << 0.0 << 0;
        // One row of 29-pixel buttons with 10 above and 10 below: 10 + 29 + 10 = 49.
        QTest::newRow("three short tags, one row")
            << 320 << QStringList{QStringLiteral("虚假"), QStringLiteral("未付款"), QStringLiteral("其他")} << 49.0 << 1;
    }

    // Equal tags in a view just wide enough for perRow of them: rows fill and wrap.
    void rowsWrap_data()
    {
        QTest::addColumn<int>("perRow");
        QTest::addColumn<int>("count");
        QTest::newRow("one row full") << 3 << 3;
        QTest::newRow("four rows") << 3 << 12;
        QTest::newRow("six rows, last not full") << 2 << 11;
        QTest::newRow("one per row") << 1 << 4;
    }

    void rowsWrap()
    {
        QFETCH(int, perRow);
        QFETCH(int, count);
        TestEnvironment env;
        // A probe view measures the width one button of this text takes, so the test does not
        // hard-code font metrics.
        TagListView probe(QRect(0, 0, 320, 0));
        probe.viewWithListArray({QStringLiteral("理由")});
        const int tagWidth = probe.tagButtons().at(0)->width();
        // Margins of 13 on each side plus perRow buttons with 10-pixel gaps between them; for
        // perRow 3 that is 13 + 3w + 20 + 13, room for three buttons but not four.
        const int width = 13 + perRow * tagWidth + (perRow - 1) * 10 + 13;
        const QStringList texts(count, QStringLiteral("理由"));
        TagListView view(QRect(0, 0, width, 0));
        // Rows rounded up: 11 tags at 2 per row give (11 + 1) / 2 = 6 rows.
        const int rows = (count + perRow - 1) / perRow;
        // Height is 10 at top and bottom, 29 per row and 10 between rows: 4 rows give 20 + 116 +
        // 30 = 166.
        QCOMPARE(view.tagListViewHeight(texts), 2 * 10.0 + 29 * rows + 10 * (rows - 1));
        view.viewWithListArray(texts);
        // Counts buttons per top edge; QMap keeps its keys sorted, so first() is the topmost row,
        // which must be full.
        QMap<int, int> perTop;
        for (CMTagButton *tag : view.tagButtons())
            ++perTop[tag->y()];
        QCOMPARE(perTop.size(), rows);
        QCOMPARE(perTop.first(), perRow);
    }

    void heights()
    {
        QFETCH(int, width);
        QFETCH(QStringList, texts);
        QFETCH(double, height);
        QFETCH(int, rows);
        TestEnvironment env;
        // A non-zero top of 30 checks that layout keeps the origin and changes only the height.
        TagListView view(QRect(0, 30, width, 0));
        QCOMPARE(view.tagListViewHeight(texts), height);
        view.viewWithListArray(texts);
        QCOMPARE(view.geometry(), QRect(0, 30, width, int(height)));
        QCOMPARE(view.tagButtons().size(), texts.size());
        QSet<int> tops;
        for (CMTagButton *tag : view.tagButtons()) {
            tops.insert(tag->y());
            QCOMPARE(tag->height(), 29);
            QVERIFY(tag->x() >= 13);
            // Every button stays inside the 13-pixel margins on both sides.
            QVERIFY(tag->x() + tag->width() + 13 <= width);
        }
        // The number of distinct top edges is the number of rows.
        QCOMPARE(tops.size(), rows);
    }

    void rowsFillFromTheLeft()
    {
        TestEnvironment env;
        TagListView view(QRect(0, 0, 320, 0));
        view.viewWithListArray({QStringLiteral("第一"), QStringLiteral("第二")});
        CMTagButton *first = tagWithTitle(&view, QStringLiteral("第一"));
        CMTagButton *second = tagWithTitle(&view, QStringLiteral("第二"));
        // The first button starts at the left margin 13 and the top margin 10, and the next
        // follows 10 pixels after it in the same row.
        QCOMPARE(first->pos(), QPoint(13, 10));
        QCOMPARE(second->x(), first->x() + first->width() + 10);
        QCOMPARE(second->y(), 10);
        QCOMPARE(first->newLabel()->text(), QStringLiteral("第一"));
    }

    void titleTakesTheStateColour()
    {
        TestEnvironment env;
        CMTagButton tag(QStringLiteral("未收到款"));
        tag.resize(74, 29);
        // Counts strongly red-orange pixels in a fresh grab, leaving out a 4-pixel margin and the
        // rightmost 16 columns.
        const auto accentPixels = [&tag] {
            const QImage drawn = tag.grab().toImage();
            int count = 0;
            for (int y = 4; y < drawn.height() - 4; ++y) {
                for (int x = 4; x < drawn.width() - 16; ++x) {
                    const QColor c = drawn.pixelColor(x, y);
                    count += c.red() > 200 && c.green() < 130 && c.blue() < 100;
                }
            }
            return count;
        };
        // Unselected, the title area has no accent pixels; once selected, more than 20 of them
        // must take the accent colour.
        QCOMPARE(accentPixels(), 0);
        tag.setSelectState(true);
        QVERIFY(accentPixels() > 20);
    }

    void overWideTextIsSkipped()
    {
        TestEnvironment env;
        TagListView view(QRect(0, 0, 200, 0));
        RecordingTagDelegate delegate;
        view.setDelegate(&delegate);
        const QString wide = QStringLiteral("这是一条非常非常非常长的举报理由文字");
        view.viewWithListArray({QStringLiteral("甲"), wide, QStringLiteral("乙")});
        // The long text gets no button, while the short texts on both sides of it still do.
        QCOMPARE(view.tagButtons().size(), 2);
        QVERIFY(!tagWithTitle(&view, wide));
        // Skipping the long text does not shift which text a button reports: clicking the second
        // short tag reports that tag's own text.
        QTest::mouseClick(tagWithTitle(&view, QStringLiteral("乙")), Qt::LeftButton);
        QCOMPARE(delegate.calls.size(), 1);
        QCOMPARE(delegate.calls.at(0).first, QStringLiteral("乙"));
    }

    void choosingKeepsAtMostOne()
    {
        TestEnvironment env;
        TagListView view(QRect(0, 0, 320, 0));
        RecordingTagDelegate delegate;
        view.setDelegate(&delegate);
        view.viewWithListArray({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        CMTagButton *a = tagWithTitle(&view, QStringLiteral("A"));
        CMTagButton *b = tagWithTitle(&view, QStringLiteral("B"));
        // The arrow stays hidden until its tag is selected; isVisibleTo judges it relative to the
        // button alone.
        QVERIFY(!a->arrowImageView()->isVisibleTo(a));
        QTest::mouseClick(a, Qt::LeftButton);
        QVERIFY(a->selectState());
        QVERIFY(a->arrowImageView()->isVisibleTo(a));
        QCOMPARE(a->borderColor(), QColor(255, 77, 33));
        // Selecting B clears A, and A's border goes back to grey, so at most one tag is selected.
        QTest::mouseClick(b, Qt::LeftButton);
        QVERIFY(!a->selectState());
        QCOMPARE(a->borderColor(), QColor(191, 192, 191));
        QVERIFY(b->selectState());
        // Clicking the selected tag again deselects it and reports false.
        QTest::mouseClick(b, Qt::LeftButton);
        QVERIFY(!b->selectState());
        const QList<QPair<QString, bool>> expected{
            {QStringLiteral("A"), true}, {QStringLiteral("B"), true}, {QStringLiteral("B"), false}};
        QCOMPARE(delegate.calls, expected);

        // Selects A again so there is something to clear; the calls are emptied after this click,
        // so only calls made by clearSelectedState would remain.
        QTest::mouseClick(a, Qt::LeftButton);
        delegate.calls.clear();
        view.clearSelectedState();
        for (CMTagButton *tag : view.tagButtons())
            QVERIFY(!tag->selectState());
        // Clearing from code resets every tag without telling the delegate.
        QVERIFY(delegate.calls.isEmpty());
    }
};

REGISTER_TEST(TagListViewTest);
#include "TagListViewTest.moc"
