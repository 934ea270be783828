/*
 * Tests SelectPhotoView's layout and editing: slot count and gap for a given width, the frames of
 * the photos and the add button, height growth, hiding the add button at the maximum, and deletion
 * through each CMImageView's delete button reported to the delegate. It ends with CMImageView's
 * own layout. RecordingGridDelegate records delegate calls in order, and photos builds solid 30×20
 * pictures. Deletions go through deferred deletion, so each test flushes those events before
 * counting.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "ui/CMImageView.h"
#include "ui/SelectPhotoView.h"

#include <QPushButton>
#include <QTest>

namespace {
// Counts album opens and keeps each deletion flag in call order.
class RecordingGridDelegate final : public QObject, public SelectPhotoViewDelegate
{
public:
    int opens = 0;
    QList<bool> deletions;
    void openPhotoAlbum() override { ++opens; }
    void deleteAllPhoto(bool noPhotoLeft) override { deletions << noPhotoLeft; }
};

// Each image is a separate QImage with identical content, which equalPicturesStayTwo depends on.
QList<QImage> photos(int count, const QColor &color = Qt::red)
{
    QList<QImage> images;
    for (int i = 0; i < count; ++i) {
        QImage image(QSize(30, 20), QImage::Format_RGB32);
        image.fill(color);
        images << image;
    }
    return images;
}
} // namespace

class SelectPhotoViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void slotsAndGaps_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("slotCount");
        QTest::addColumn<double>("gap");
        // Tiles are 67.4 wide and the spare width is split between the slots. At 320, four tiles
        // use 269.6, leaving (320 − 269.6) / 3 = 16.8. At 375 and 414 with five tiles this gives
        // 9.5 and 19.25. A single slot, or too little room, gets a gap of 3.
        QTest::newRow("320") << 320.0 << 4 << 16.8;
        QTest::newRow("375") << 375.0 << 5 << 9.5;
        QTest::newRow("414") << 414.0 << 5 << 19.25;
        QTest::newRow("137.8, two slots") << 137.8 << 2 << 3.0;
        QTest::newRow("100, one slot") << 100.0 << 1 << 3.0;
        QTest::newRow("40, still one slot") << 40.0 << 1 << 3.0;
    }

    void slotsAndGaps()
    {
        QFETCH(double, width);
        QFETCH(int, slotCount);
        QFETCH(double, gap);
        TestEnvironment env;
        SelectPhotoView grid(width);
        QCOMPARE(grid.maxRowCount(), slotCount);
        QCOMPARE(grid.spaceX(), gap);
        QCOMPARE(grid.spaceY(), gap);
        QCOMPARE(grid.heightConstraint(), 67.4);
        QCOMPARE(grid.addButtonFrame(), QRectF(0, 12.5, 55, 55));
        // Photos fill rows of that many slots, the last one touching the right edge.
        grid.setMaxAlowCount(10);
        grid.addNewImages(photos(slotCount + 1));
        const QList<QRectF> frames = grid.imageFrames();
        QCOMPARE(frames.size(), slotCount + 1);
        if (slotCount > 1)
            QVERIFY(qAbs(frames.at(slotCount - 1).right() - width) < 1e-9);
        // The extra photo starts the second row one tile height plus one gap down.
        QCOMPARE(frames.at(slotCount).topLeft(), QPointF(0, gap + 67.4));
    }

    void addButtonFollowsThePhotos()
    {
        TestEnvironment env;
        SelectPhotoView grid(320);
        grid.setMaxAlowCount(10);
        grid.addNewImages(photos(4));
        QCOMPARE(grid.imageFrames().at(3).topLeft(), QPointF(3 * 84.2, 0));
        // Four photos fill the row at 320, so the add button drops to y = 84.2 + 12.5. The
        // widget's whole-pixel height is 152 for a constraint of 151.7.
        QCOMPARE(grid.addButtonFrame().topLeft(), QPointF(0, 96.7));
        QCOMPARE(grid.heightConstraint(), 151.7);
        QCOMPARE(grid.height(), 152);
        grid.addNewImages(photos(2));
        // The add button stands on the truncated pitch, the photos on the exact one.
        QCOMPARE(grid.addButtonFrame().topLeft(), QPointF(2 * 84, 84.2 + 12.5));
        QCOMPARE(grid.imageFrames().at(5).topLeft(), QPointF(84.2, 84.2));
        QVERIFY(grid.addButton()->isVisibleTo(&grid));
    }

    void fullGridHidesTheAddButton()
    {
        TestEnvironment env;
        SelectPhotoView grid(320);
        grid.setMaxAlowCount(5);
        grid.addNewImages(photos(4));
        QVERIFY(grid.addButton()->isVisibleTo(&grid));
        grid.addNewImages(photos(1));
        // With a maximum of 5, the fifth photo hides the add button. The height is then two tile
        // rows, one pitch plus one tile.
        QVERIFY(!grid.addButton()->isVisibleTo(&grid));
        QCOMPARE(grid.heightConstraint(), 84.2 + 67.4);

        RecordingGridDelegate delegate;
        grid.setDelegate(&delegate);
        QTest::mouseClick(grid.imageViews().at(0)->deleteButton(), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(grid.allImageArray().size(), 4);
        QVERIFY(grid.addButton()->isVisibleTo(&grid));
        QCOMPARE(grid.addButtonFrame().topLeft(), QPointF(0, 96.7));
        // Deleting while photos remain reports false. The button comes back in the second row's
        // first slot.
        QCOMPARE(delegate.deletions, QList<bool>{false});
    }

    void emptyAdditionChangesNothing()
    {
        TestEnvironment env;
        SelectPhotoView grid(320);
        grid.addNewImages({});
        QCOMPARE(grid.heightConstraint(), 67.4);
        QVERIFY(grid.imageViews().isEmpty());
    }

    void equalPicturesStayTwo()
    {
        TestEnvironment env;
        SelectPhotoView grid(320);
        grid.setMaxAlowCount(10);
        QList<QImage> same = photos(2, Qt::blue);
        grid.addNewImages(same);
        const qint64 firstKey = grid.allImageArray().at(0).cacheKey();
        // Deleting the second of two equal images leaves the first one's cache key, so removal is
        // by position, not by equal content.
        QTest::mouseClick(grid.imageViews().at(1)->deleteButton(), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(grid.allImageArray().size(), 1);
        QCOMPARE(grid.allImageArray().at(0).cacheKey(), firstKey);
    }

    void deletingTheLastPhotoSaysSo()
    {
        TestEnvironment env;
        SelectPhotoView grid(320);
        RecordingGridDelegate delegate;
        grid.setDelegate(&delegate);
        grid.setMaxAlowCount(5);
        grid.addNewImages(photos(2));
        QTest::mouseClick(grid.imageViews().at(0)->deleteButton(), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::mouseClick(grid.imageViews().at(0)->deleteButton(), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The second deletion empties the grid and reports true. The add button goes back to the
        // first slot, and tapping it opens the album once.
        QCOMPARE(delegate.deletions, (QList<bool>{false, true}));
        QVERIFY(grid.imageViews().isEmpty());
        QCOMPARE(grid.addButtonFrame().topLeft(), QPointF(0, 12.5));

        QTest::mouseClick(grid.addButton(), Qt::LeftButton);
        QCOMPARE(delegate.opens, 1);
    }

    void thumbnailLayout()
    {
        TestEnvironment env;
        // At 67×67 the view has a 25 px delete badge and a 55 px picture.
        CMImageView view(photos(1).at(0));
        view.resize(67, 67);
        QCOMPARE(view.deleteButton()->size(), QSize(25, 25));
        // The badge is centred on the picture's top-right corner.
        const QRect picture = view.findChild<QWidget *>(QStringLiteral("imageView"))->geometry();
        QCOMPARE(picture.size(), QSize(55, 55));
        QVERIFY(qAbs(view.deleteButton()->geometry().center().x() - picture.right()) <= 1);
        QVERIFY(qAbs(view.deleteButton()->geometry().center().y() - picture.top()) <= 1);
    }
};

REGISTER_TEST(SelectPhotoViewTest);
#include "SelectPhotoViewTest.moc"
