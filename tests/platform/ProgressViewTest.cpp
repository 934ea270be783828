/*
 * Checks that ProgressView keeps any given fraction inside 0..1, reports a filled width in
 * proportion, and paints only that part in its progress tint. Pixels are read from a render into a
 * black image with a transparent track, so unfilled columns stay black.
 */
#include "TestRegistry.h"

#include "platform/ProgressView.h"

#include <QImage>
#include <QTest>

#include <limits>

class ProgressViewTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keepsAFractionOfZeroToOne_data()
    {
        QTest::addColumn<float>("given");
        QTest::addColumn<float>("kept");
        QTest::newRow("inside") << 0.3f << 0.3f;
        QTest::newRow("zero") << 0.0f << 0.0f;
        QTest::newRow("one") << 1.0f << 1.0f;
        QTest::newRow("above") << 1.7f << 1.0f;
        QTest::newRow("far above") << std::numeric_limits<float>::infinity() << 1.0f;
        QTest::newRow("below") << -0.5f << 0.0f;
        // NaN fails every comparison, so this row checks that it lands on 0 rather than passing
        // through.
        QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << 0.0f;
    }
    void keepsAFractionOfZeroToOne()
    {
        QFETCH(float, given);
        QFETCH(float, kept);
        ProgressView bar;
        bar.resize(100, 3);
        // A reused bar that showed another value takes the new one, clamped.
        bar.setProgress(0.5f);
        bar.setProgress(given);
        QCOMPARE(bar.progress(), kept);
        // On a 100-wide bar, 0.3 gives 30, and 1.7 (kept as 1) gives 100.
        QCOMPARE(bar.filledWidth(), 100.0 * double(kept));
    }

    void paintsTheFilledPartInItsTint()
    {
        ProgressView bar;
        bar.resize(100, 4);
        bar.setProgressTintColor(Qt::white);
        bar.setTrackTintColor(Qt::transparent);
        bar.setProgress(0.25f);
        QImage image(bar.size(), QImage::Format_ARGB32);
        image.fill(Qt::black);
        bar.render(&image, {}, {}, QWidget::DrawChildren);
        QCOMPARE(QColor(image.pixel(10, 2)), QColor(Qt::white));
        // At 0.25 the fill covers about x 0..25, so column 60 shows the black background through
        // the transparent track.
        QCOMPARE(QColor(image.pixel(60, 2)), QColor(Qt::black));
        bar.setProgress(2.0f);
        image.fill(Qt::black);
        bar.render(&image, {}, {}, QWidget::DrawChildren);
        QCOMPARE(QColor(image.pixel(98, 2)), QColor(Qt::white));
    }
};

REGISTER_TEST(ProgressViewTest);
#include "ProgressViewTest.moc"
