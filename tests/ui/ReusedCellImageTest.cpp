/*
 * Checks that a table cell reused for another row never shows an image that arrives late for its
 * previous row. A FakeService serves row 0's red image after 300 ms. Every other row gets either
 * green at once or a 404, depending on the data row. The table shows 220 px of 44 px rows, so
 * scrolling by 220 moves row 0's cell onto a new row. A second label keeps row 0's download going;
 * after red reaches that label and all downloads end, the reused cell has to show green or
 * nothing.
 */
#include "FakeService.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "extensions/ImageViewCache.h"
#include "network/AppConfig.h"
#include "platform/ImageLoader.h"
#include "platform/Settings.h"
#include "platform/TableView.h"

#include <QBuffer>
#include <QLabel>
#include <QTest>

namespace {

// A cell holding a 34×34 label in its content view, which is the target for ImageViewCache.
class ImageCell final : public TableViewCell
{
    Q_OBJECT
public:
    explicit ImageCell(const QString &identifier) : TableViewCell(identifier)
    {
        imageView = new QLabel(contentView());
        imageView->setGeometry(5, 5, 34, 34);
    }
    QLabel *imageView;
};

// Every row shows the server image "img/row<N>.png".
class Rows final : public QObject, public TableViewDataSource
{
public:
    // 100 rows leave enough rows below the first screen for the scroll to fill.
    qint64 numberOfRowsInSection(TableView *, qint64) override { return 100; }
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override
    {
        auto *cell = tableView->dequeueReusableCell<ImageCell>(QStringLiteral("image"), indexPath);
        // Binds the label to this row's path on every dequeue, so a reused cell's label is rebound
        // to its new row's path.
        ImageViewCache::imageCache(cell->imageView, QStringLiteral("img/row%1.png").arg(indexPath.row));
        return cell;
    }
};

// Builds a 4×4 PNG of one colour and asks the service to hold it back for delayMs.
ScriptedReply imageReply(const QColor &color, int delayMs)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(color);
    ScriptedReply reply;
    QBuffer buffer(&reply.body);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    reply.contentType = "image/png";
    reply.delayMs = delayMs;
    return reply;
}

QColor shownColor(const QLabel *label)
{
    const QPixmap pixmap = label->pixmap();
    // With no pixmap this returns an invalid QColor, which is what the no-image case expects.
    return pixmap.isNull() ? QColor() : pixmap.toImage().pixelColor(0, 0);
}

} // namespace

class ReusedCellImageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aReusedCellNeverShowsTheLateImageOfItsPreviousRow_data()
    {
        QTest::addColumn<bool>("othersLoad");
        QTest::newRow("the new row's image loads") << true;
        QTest::newRow("the new row has no image") << false;
    }

    void aReusedCellNeverShowsTheLateImageOfItsPreviousRow()
    {
        QFETCH(bool, othersLoad);
        TestEnvironment env;
        FakeService service;
        QVERIFY(service.start());
        Settings::setOverride(QString::fromLatin1(AppConfig::kBaseUrl), service.baseUrl());
        // The first row's image comes late; every other row's at once.
        service.setReply(QStringLiteral("img/row0.png"), imageReply(Qt::red, 300));
        for (int row = 1; row < 100; ++row) {
            if (othersLoad)
                service.setReply(QStringLiteral("img/row%1.png").arg(row), imageReply(Qt::green, 0));
            else
                service.setJsonReply(QStringLiteral("img/row%1.png").arg(row), "{}", 404);
        }
        const QColor expected = othersLoad ? QColor(Qt::green) : QColor();

        Rows rows;
        TableView table;
        table.registerClass<ImageCell>(QStringLiteral("image"));
        table.setRowHeight(44);
        table.resize(375, 220);
        table.setDataSource(&rows);
        table.show();
        table.reloadData();

        auto *firstCell = qobject_cast<ImageCell *>(table.cellForRowAtIndexPath(IndexPath{0, 0}));
        QVERIFY(firstCell);
        // Waits until row 0's request has reached the service, so the download is in flight before
        // the scroll.
        QVERIFY(service.waitForRequests(1));

        // Another view still wants the late image, so its download goes on.
        QLabel elsewhere;
        ImageViewCache::imageCache(&elsewhere, QStringLiteral("img/row0.png"));

        // 220 px is five rows of 44 px, exactly one viewport, so row 0 leaves the screen.
        table.setContentOffset(QPointF(0, 220)); // one screen down: the first cell is reused
        QTRY_VERIFY(!table.cellForRowAtIndexPath(IndexPath{0, 0}));
        const auto reusedAt = table.indexPathForCell(firstCell);
        QVERIFY(reusedAt.has_value());
        QVERIFY(reusedAt->row != 0);

        QTRY_COMPARE(shownColor(&elsewhere), QColor(Qt::red)); // the late image has come
        // Waits for every download to end, so a late image would already have landed before the
        // reused cell is checked.
        QTRY_COMPARE(ImageLoader::sharedLoader().downloadsInFlight(), 0);
        QCOMPARE(shownColor(firstCell->imageView), expected);
    }
};

REGISTER_TEST(ReusedCellImageTest);
#include "ReusedCellImageTest.moc"
