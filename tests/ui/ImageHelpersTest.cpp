/*
 * Checks the ImageCircle and ImageExtends helpers on single-colour inputs, so that one pixel probe
 * tells whether it hit the source, the ring or the transparent background. Where both classes
 * offer the same operation, the tests compare the two results with each other.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "extensions/ImageHelpers.h"

#include <QTest>

namespace {

// Format_ARGB32 has an alpha channel, so a transparent pixel in a result can be told apart from a
// pixel taken from the source.
QImage filled(const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

} // namespace

class ImageHelpersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void circleCropsWithARing()
    {
        TestEnvironment env;
        const QImage source = filled(QSize(100, 100), Qt::blue);
        // A 5-point ring on each side makes 100 + 2 × 5 = 110 points across. (55, 55) is the
        // centre, (55, 2) falls in the top band of the ring, and the corner (1, 1) lies outside
        // the circle.
        const QImage circle = ImageCircle::circleImageWithImage(source, 5, Qt::red);
        QCOMPARE(circle.deviceIndependentSize(), QSizeF(110, 110));
        QCOMPARE(circle.pixelColor(55, 55), QColor(Qt::blue));  // inside: the image
        QCOMPARE(circle.pixelColor(55, 2), QColor(Qt::red));    // the ring at the top
        QCOMPARE(circle.pixelColor(1, 1).alpha(), 0);           // outside the circle
        QCOMPARE(ImageExtends::circleWithborderWidth(source, 5, Qt::red), circle);
    }

    void thePlainCircleHasAThinWhiteRing()
    {
        TestEnvironment env;
        const QImage source = filled(QSize(100, 100), Qt::blue);
        const QImage circle = ImageCircle::circleImageWithImage(source);
        // 100.2 points, rounded up to whole pixels.
        QCOMPARE(circle.size(), QSize(101, 101));
        QCOMPARE(circle.pixelColor(50, 50), QColor(Qt::blue));
        QCOMPARE(ImageExtends::circle(source), circle);
    }

    void aTallImageKeepsItsExtraHeightTransparent()
    {
        TestEnvironment env;
        // With no ring the 40 × 80 source keeps its size. The circle is 40 wide, so (20, 20) is
        // its centre and (20, 60) lies below it, where the image stays transparent.
        const QImage circle = ImageCircle::circleImageWithImage(filled(QSize(40, 80), Qt::green), 0, Qt::white);
        QCOMPARE(circle.size(), QSize(40, 80));
        QCOMPARE(circle.pixelColor(20, 20), QColor(Qt::green));
        QCOMPARE(circle.pixelColor(20, 60).alpha(), 0);
    }

    void scalingStretchesToExactlyTheSize()
    {
        TestEnvironment env;
        const QImage source = filled(QSize(10, 20), Qt::red);
        // Both spellings go through the same checks. The 10 × 20 source is stretched to 33 × 7
        // without regard to its aspect ratio, and (32, 6) is its last pixel.
        for (const QImage &scaled : {ImageCircle::scaleToSize(source, QSizeF(33, 7)),
                                     ImageExtends::scalToSize(source, QSizeF(33, 7))}) {
            QCOMPARE(scaled.size(), QSize(33, 7));
            QCOMPARE(scaled.devicePixelRatio(), 1.0);
            QCOMPARE(scaled.pixelColor(32, 6), QColor(Qt::red));
        }
    }

    void oneColourImages_data()
    {
        QTest::addColumn<double>("radius");
        QTest::addColumn<QSize>("size");
        QTest::newRow("square") << 0.0 << QSize(1, 1);
        // Radius 0 yields a single pixel. Radius 4 yields 9 × 9, and its corner must be partly
        // transparent.
        QTest::newRow("rounded") << 4.0 << QSize(9, 9);
    }

    void oneColourImages()
    {
        QFETCH(double, radius);
        QFETCH(QSize, size);
        TestEnvironment env;
        const QImage image = ImageExtends::imageWithColor(QColor(255, 77, 33), radius);
        QCOMPARE(image.size(), size);
        QCOMPARE(image.pixelColor(size.width() / 2, size.height() / 2), QColor(255, 77, 33));
        if (radius > 0)
            QVERIFY(image.pixelColor(0, 0).alpha() < 255);
    }

    void anOvalOfOneColour()
    {
        TestEnvironment env;
        const QImage oval = ImageExtends::circleImageWithColor(Qt::red, QSizeF(20, 10));
        QCOMPARE(oval.size(), QSize(20, 10));
        QCOMPARE(oval.pixelColor(10, 5), QColor(Qt::red));
        QCOMPARE(oval.pixelColor(0, 0).alpha(), 0);
    }

    void theCompositeMeasures47By56Points()
    {
        TestEnvironment env;
        QImage front(188, 224, QImage::Format_ARGB32);
        front.fill(Qt::transparent);
        for (int y = 200; y < 224; ++y)
            for (int x = 0; x < 188; ++x)
                front.setPixelColor(x, y, Qt::green);
        // The result keeps the front's 188 × 224 pixels at ratio 4, so 188 / 4 = 47 and 224 / 4 =
        // 56 points. The green band in rows 200–223 covers the blue background at (90, 210).
        const QImage combined = ImageCircle::combineImageFrontImage(front, filled(QSize(10, 10), Qt::blue));
        QCOMPARE(combined.size(), QSize(188, 224));
        QCOMPARE(combined.devicePixelRatio(), 4.0);
        QCOMPARE(combined.deviceIndependentSize(), QSizeF(47, 56));
        QCOMPARE(combined.pixelColor(90, 90), QColor(Qt::blue));   // the background
        QCOMPARE(combined.pixelColor(90, 210), QColor(Qt::green)); // the front over it
        QCOMPARE(combined.pixelColor(186, 100).alpha(), 0);        // outside both
    }
};

REGISTER_TEST(ImageHelpersTest);
#include "ImageHelpersTest.moc"
