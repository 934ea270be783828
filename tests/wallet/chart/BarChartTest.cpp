/*
 * Checks the bar chart's layout and drawing. A bar-style QoroChart built over a ChartTestSource
 * lays out its x slots, its scroll content, its bars and its y labels. Each QoroBar draws a
 * vertical line whose length follows its grade. Every test sets up a TestEnvironment first, in
 * which animations finish at once, so the strokes are complete right after strokeChart unless a
 * test turns instant mode off. Calling strokeChart a second time reuses the same bar chart and
 * adds a second set of bars and labels.
 */
#include "ChartTestSource.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "platform/Animation.h"
#include "wallet/chart/QoroBar.h"
#include "wallet/chart/QoroBarChart.h"
#include "wallet/chart/QoroChart.h"
#include "wallet/chart/QoroColor.h"

#include <QScrollArea>
#include <QTest>

class BarChartTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onlyTheFirstTwoSeriesAreDrawn()
    {
        TestEnvironment env;
        ChartTestSource source;
        source.xLabels = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        source.yValues = {{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
                          {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")},
                          {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")}};
        source.colors = QList<QColor>{Qt::red, Qt::blue, Qt::black};
        // The chart is 320 wide and 130 high. Bars span y 10 to 110, which leaves the band below
        // them for the x labels.
        QoroChart chart(QRect(0, 0, 320, 130), &source, QoroChart::BarStyle);
        chart.strokeChart();

        QoroBarChart *bars = chart.barChart();
        QVERIFY(bars);
        QCOMPARE(bars->myScrollView()->geometry(), QRect(0, 0, 320, 130));
        // Fewer than five labels: four slots of 80.
        QCOMPARE(bars->xLabelWidth(), 80.0f);
        QCOMPARE(bars->yValueMax(), 9.0f);
        const QList<QoroBar *> drawn = bars->bars();
        // There are three series of three values, but only series 0 and 1 get bars, three each.
        QCOMPARE(drawn.size(), 6);
        // Series 0 then series 1, side by side: x = (j + 0.05) w + i w 0.47, 0.45 w wide.
        QCOMPARE(drawn.at(0)->geometry(), QRectF(4, 10, 36, 100).toRect());
        // With w = 80, bar 3 is the first value of series 1: x = 0.05·80 + 0.47·80 = 4 + 37.6 =
        // 41.6, and its width is 0.45·80 = 36.
        QCOMPARE(drawn.at(3)->geometry(), QRectF(41.6, 10, 36, 100).toRect());
        QCOMPARE(drawn.at(3)->barColor(), QColor(Qt::blue));
        // Black is the colour of the third series, so no drawn bar may carry it.
        for (QoroBar *bar : drawn)
            QVERIFY(bar->barColor() != QColor(Qt::black));
        // Grade 4 / 9 of the bar: the line runs up to (1 - grade) h + 15.
        const QRectF line = drawn.at(3)->chartLine().path.controlPointRect();
        QCOMPARE(line.bottom(), 130.0);
        // Worked: (1 − 4/9)·100 + 15 ≈ 70.56.
        QVERIFY(qAbs(line.top() - ((1 - 4.0 / 9) * 100 + 15)) < 1e-3);
        // The line is as wide as the bar, so the stroke fills the bar's whole width.
        QCOMPARE(drawn.at(3)->chartLine().lineWidth, 36.0);
        // The animation has run (instant in tests): the whole line shows.
        QVERIFY(drawn.at(3)->chartLine().strokeEnd >= 1);
    }

    void oneSeriesIsWideAndRedrawsAddOnTop()
    {
        TestEnvironment env;
        ChartTestSource source;
        source.xLabels = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                          QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                          QStringLiteral("9"), QStringLiteral("10")};
        source.yValues = {QStringList(10, QStringLiteral("2.5"))};
        // The given range sets the scale at 10, so each value of 2.5 gets grade 0.25. In the first
        // test, with no range, the maximum was the largest value, 9.
        source.range = Range{10, 0};
        QoroChart chart(QRect(0, 0, 320, 130), &source, QoroChart::BarStyle);
        chart.strokeChart();

        QoroBarChart *bars = chart.barChart();
        // Eight slots in view; ten labels need more room: the content grows by 10 past them.
        QCOMPARE(bars->xLabelWidth(), 40.0f);
        // Worked: 10 labels × 40 = 400, plus 10, gives 410.
        QCOMPARE(bars->myScrollView()->widget()->size(), QSize(410, 130));
        QCOMPARE(bars->chartLabelsForX().size(), 10);
        // Label 9 sits at 9·40 = 360, in the band from y 120 below the bars.
        QCOMPARE(bars->chartLabelsForX().at(9).frame, QRectF(360, 120, 40, 10));
        QCOMPARE(bars->bars().size(), 10);
        // With a single series the bar is 0.8 w wide at (j + 0.1) w: for j = 1, 40 + 4 = 44 and 32
        // wide.
        QCOMPARE(bars->bars().at(1)->geometry(), QRectF(44, 10, 32, 100).toRect());
        QCOMPARE(bars->bars().at(1)->gradePercent(), 0.25f);
        // Y labels: "%.1f", no room taken.
        QStringList yTexts;
        for (const QoroChartItem &item : bars->chartItems()) {
            if (item.kind == QoroChartItem::Kind::YLabel) {
                yTexts << item.label.text;
                QCOMPARE(item.frame.width(), 0.0);
            }
        }
        // Five labels split the range 0 to 10 into four steps of 2.5.
        QCOMPARE(yTexts, QStringList({QStringLiteral("0.0"), QStringLiteral("2.5"), QStringLiteral("5.0"),
                                      QStringLiteral("7.5"), QStringLiteral("10.0")}));

        chart.strokeChart();
        QCOMPARE(chart.barChart(), bars);
        // A second stroke keeps the same QoroBarChart and adds ten more bars and labels rather
        // than replacing them, giving 20 of each.
        QCOMPARE(bars->bars().size(), 20);
        QCOMPARE(bars->chartLabelsForX().size(), 20);
        QVERIFY(!chart.grab().isNull());
    }

    void gradeZeroLeavesTheBarEmpty()
    {
        TestEnvironment env;
        // Real-time animation is switched on here so that the 1.5 s stroke can be observed, and it
        // is set back to instant at the end of the test.
        Animation::setInstant(false);
        QoroBar bar(QRect(0, 10, 30, 100));
        bar.setBarColor(Qt::red);
        bar.setGradePercent(0);
        QCOMPARE(bar.gradePercent(), 0.0f);
        // At grade zero the path stays empty, strokeEnd stays 0 and no animation is created.
        QVERIFY(bar.chartLine().path.isEmpty());
        QCOMPARE(bar.chartLine().strokeEnd, 0.0);
        QVERIFY(!bar.strokeEndAnimation());

        // Any other grade animates the line from nothing over 1.5 s.
        bar.setGradePercent(0.5f);
        QVERIFY(bar.strokeEndAnimation());
        QCOMPARE(bar.chartLine().strokeColor, QColor(Qt::red));
        QVERIFY(bar.chartLine().strokeEnd < 1);
        // Waits up to 4 s for the 1.5 s animation to finish and be cleared.
        QTRY_VERIFY_WITH_TIMEOUT(!bar.strokeEndAnimation(), 4000);
        QVERIFY(bar.chartLine().strokeEnd >= 1);
        Animation::setInstant(true);
    }

    void aBarWithoutColourIsGreen()
    {
        TestEnvironment env;
        QoroBar bar(QRect(0, 10, 30, 100));
        bar.setGradePercent(1);
        QCOMPARE(bar.chartLine().strokeColor, QoroColor::green());
        const QImage image = bar.grab().toImage();
        // The point (15, 50) is mid-bar, and at grade 1 the line covers the bar's full height, so
        // that pixel is the default green.
        QCOMPARE(image.pixelColor(15, 50), QoroColor::green());
    }
};

REGISTER_TEST(BarChartTest);
#include "BarChartTest.moc"
