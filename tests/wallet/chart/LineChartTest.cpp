/*
 * Checks the line chart that QoroChart builds from a data source, using a Host set up like a 375 x
 * 115 finance header with a fixed range and one white series. Each test fills the ChartTestSource,
 * calls strokeChart, then reads back the line chart's items by kind and its labels, or grabs a
 * rendered image. The expected numbers follow one geometry: a plot from y 10 to y 95 (85 high), x
 * labels in a strip at y 100, and the width split into one slot per x label, capped at twenty
 * slots.
 */
#include "ChartTestSource.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "wallet/chart/QoroChart.h"
#include "wallet/chart/QoroColor.h"
#include "wallet/chart/QoroLineChart.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTest>

// Lets Range travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(Range)

namespace {
using Kind = QoroChartItem::Kind;

// The finance header's chart: 375 x 115, one white series on green.
struct Host
{
    ChartTestSource source;
    // Declared after source, so the window and the chart it owns are destroyed before the source
    // they read from.
    QWidget window;
    QoroChart *chart = nullptr;

    Host()
    {
        window.resize(375, 300);
        // The chart sits 66 down in the window, yet the line chart's geometry is checked against
        // (0, 0, 375, 115), that is, relative to the chart.
        chart = new QoroChart(QRect(0, 66, 375, 115), &source, QoroChart::LineStyle, &window);
        chart->setBackgroundColor(QColor(77, 196, 122));
        source.colors = QList<QColor>{Qt::white};
        // The top comes first: {75, -15} spans 90 from -15 up to 75.
        source.range = Range{75, -15};
        source.highlight = Range{0, 0};
        // Five entries, one per Y label, all off, so by default no horizon line is drawn.
        source.horizonLines = QList<bool>(5, false);
    }
    QoroLineChart *line() const { return chart->lineChart(); }
    QList<QoroChartItem> items(Kind kind) const { return line()->chartItems(kind); }
    QStringList texts(Kind kind) const
    {
        QStringList out;
        for (const QoroChartItem &item : items(kind))
            out << item.label.text;
        return out;
    }
};

QList<QPointF> dotCentres(const QList<QoroChartItem> &dots)
{
    QList<QPointF> centres;
    for (const QoroChartItem &dot : dots)
        centres << dot.frame.center();
    return centres;
}

// Counts LineTo elements only, so a path through n points gives n - 1 and a single point gives 0.
int segmentCount(const QPainterPath &path)
{
    int count = 0;
    for (int i = 0; i < path.elementCount(); ++i)
        count += path.elementAt(i).isLineTo() ? 1 : 0;
    return count;
}

// Tolerance for slot positions such as 375 / 7, which are not exact in binary.
bool near(double a, double b)
{
    return qAbs(a - b) < 1e-3;
}
} // namespace

class LineChartTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sevenDaysFillSevenSlots()
    {
        TestEnvironment env;
        Host host;
        host.source.setSevenDays({QStringLiteral("0.00"), QStringLiteral("10.00"), QStringLiteral("20.00"),
                                  QStringLiteral("30.00"), QStringLiteral("40.00"), QStringLiteral("50.00"),
                                  QStringLiteral("60.00")});
        host.chart->strokeChart();

        QoroLineChart *line = host.line();
        QVERIFY(line);
        QCOMPARE(line->geometry(), QRect(0, 0, 375, 115));
        QCOMPARE(line->plotHeight(), 85.0);
        // 375 / 7 ≈ 53.57 per slot; slot i starts at i * slot and its centre, half a slot on, is
        // where the guide and the dot sit.
        const double slot = 375.0 / 7;
        QVERIFY(near(line->xLabelWidth(), slot));

        // X labels: one per slot, 10 high, at y 100, white system 10.
        const QList<QoroChartLabel> xLabels = line->chartLabelsForX();
        QCOMPARE(xLabels.size(), 7);
        for (int i = 0; i < 7; ++i) {
            QVERIFY(near(xLabels.at(i).frame.x(), i * slot));
            QCOMPARE(xLabels.at(i).frame.y(), 100.0);
            QCOMPARE(xLabels.at(i).frame.height(), 10.0);
            QCOMPARE(xLabels.at(i).textColor, QColor(Qt::white));
            QCOMPARE(xLabels.at(i).font.pixelSize(), 10);
        }
        QCOMPARE(xLabels.at(6).text, QStringLiteral("3.9"));

        // Guides from 10 to 95 through each slot centre.
        const QList<QoroChartItem> guides = host.items(Kind::Guide);
        QCOMPARE(guides.size(), 7);
        for (int i = 0; i < 7; ++i) {
            const QRectF span = guides.at(i).path.controlPointRect();
            QVERIFY(near(span.x(), slot * i + slot / 2));
            QCOMPARE(span.top(), 10.0);
            QCOMPARE(span.bottom(), 95.0);
            QCOMPARE(guides.at(i).lineWidth, 0.5);
        }

        // Dots at the slot centres, inside the plot, in the series colour; a value label
        // ("%.1f") centred 20 above each, moved in where it would leave the chart.
        const QList<QPointF> centres = dotCentres(host.items(Kind::Dot));
        QCOMPARE(centres.size(), 7);
        const QList<QoroChartItem> values = host.items(Kind::ValueLabel);
        QCOMPARE(values.size(), 7);
        for (int i = 0; i < 7; ++i) {
            QVERIFY(near(centres.at(i).x(), slot / 2 + i * slot));
            QVERIFY(centres.at(i).y() >= 10 && centres.at(i).y() <= 95);
            // Value labels are 80 wide and clamped into [0, width - 80]: the first dot at x ≈ 26.8
            // gives -13.2, clamped to 0; the last at ≈ 348.2 gives 308.2, clamped to 295.
            const double left = qBound(0.0, centres.at(i).x() - 40, host.line()->width() - 80.0);
            QCOMPARE(values.at(i).label.frame, QRectF(left, centres.at(i).y() - 20, 80, 10));
            QCOMPARE(values.at(i).label.textColor, QColor(Qt::white));
        }
        QCOMPARE(host.texts(Kind::ValueLabel),
                 QStringList({QStringLiteral("0.0"), QStringLiteral("10.0"), QStringLiteral("20.0"),
                              QStringLiteral("30.0"), QStringLiteral("40.0"), QStringLiteral("50.0"),
                              QStringLiteral("60.0")}));
        // 0 in {75, -15}: grade 1/6 of the 85-point plot above its bottom.
        QVERIFY(qAbs(centres.at(0).y() - (95 - 85.0 / 6)) < 1e-4);

        // One line of six two-point segments, then the area, painted last.
        const QList<QoroChartItem> lines = host.items(Kind::Line);
        QCOMPARE(lines.size(), 1);
        // Seven points joined in one path give six LineTo elements.
        QCOMPARE(segmentCount(lines.first().path), 6);
        QCOMPARE(lines.first().strokeColor, QColor(Qt::white));
        QCOMPARE(lines.first().strokeEnd, 1.0);
        QCOMPARE(line->chartItems().last().kind, Kind::Area);
        const QRectF area = line->chartItems().last().path.controlPointRect();
        QCOMPARE(area.bottom(), 95.0);
        // The area runs from the first dot to the last, not across the full width, and closes on
        // the plot bottom at 95.
        QVERIFY(near(area.left(), slot / 2));
        QVERIFY(near(area.right(), slot / 2 + 6 * slot));

        // Y labels: five, no room taken; label 0 is the bottom one.
        const QList<QoroChartItem> yLabels = host.items(Kind::YLabel);
        QCOMPARE(yLabels.size(), 5);
        // Zero width and 10 high, centred on the plot bottom: 90 to 100 around 95.
        QCOMPARE(yLabels.first().label.frame, QRectF(0, 90, 0, 10));
        // Steps of 90 / 4 = 22.5 from -15 with the fraction dropped, so 7.5 shows as 7 and 52.5 as
        // 52.
        QCOMPARE(host.texts(Kind::YLabel),
                 QStringList({QStringLiteral("-15"), QStringLiteral("7"), QStringLiteral("30"),
                              QStringLiteral("52"), QStringLiteral("75")}));
        // No grid lines asked for, an empty band.
        QVERIFY(host.items(Kind::HorizonLine).isEmpty());
        // The Host's highlight {0, 0} gives a band of zero height.
        QCOMPARE(host.items(Kind::Band).value(0).frame.height(), 0.0);
    }

    void theDrawingShowsOnTheGreen()
    {
        TestEnvironment env;
        Host host;
        host.source.setSevenDays({QStringLiteral("12.50"), QStringLiteral("12.50"), QStringLiteral("12.50"),
                                  QStringLiteral("12.50"), QStringLiteral("12.50"), QStringLiteral("12.50"),
                                  QStringLiteral("12.50")});
        // 12.5 in {15.625, -3.125}: (12.5 + 3.125) / 18.75 = 5/6, so the flat line sits at 95 -
        // 70.83 ≈ 24.17, leaving room above and below for the pixel probes.
        host.source.range = Range{15.625, -3.125};
        host.chart->strokeChart();
        const QImage image = host.chart->grab().toImage();
        QCOMPARE(image.size(), QSize(375, 115));

        const QPointF dot = dotCentres(host.items(Kind::Dot)).at(3);
        // A white dot; green above the line; the area's lighter green below it.
        const QColor onDot = image.pixelColor(dot.toPoint());
        QVERIFY2(onDot.red() > 230 && onDot.green() > 230 && onDot.blue() > 230, qPrintable(onDot.name()));
        // 10 to the right keeps the probe off the dot; 5 up is above the flat line, so it must be
        // bare background.
        const QColor above = image.pixelColor(dot.toPoint() + QPoint(10, -5));
        QCOMPARE(above, QColor(77, 196, 122));
        // 30 down lands near y 54, between the line and the plot bottom, inside the area.
        const QColor below = image.pixelColor(dot.toPoint() + QPoint(10, 30));
        QVERIFY2(below.red() > 100 && below.red() < 150 && below.green() > 200, qPrintable(below.name()));
        // The bottom strip under the plot holds only the x labels.
        QCOMPARE(image.pixelColor(2, 112), QColor(77, 196, 122));
    }

    void givenRangeOrAutomaticRange_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<Range>("given");
        QTest::addColumn<double>("expectedMax");
        QTest::addColumn<double>("expectedMin");
        QTest::addColumn<QList<double>>("ys");
        // Range {12.5, -2.5} spans 15: 12.5 maps to the top at 10, 5 halfway to 52.5, and -2.5 to
        // the bottom at 95.
        QTest::newRow("given range used") << QStringList{QStringLiteral("12.5"), QStringLiteral("5"),
                                                         QStringLiteral("-2.5")}
                                          << Range{12.5, -2.5} << 12.5 << -2.5 << QList<double>{10, 52.5, 95};
        // Range {0, 0} has no span, so the chart uses 0 to 5: 1 maps to 95 - 85 / 5 = 78, and 2.5
        // to 52.5.
        QTest::newRow("empty given range: 0 to 5")
            << QStringList{QStringLiteral("1"), QStringLiteral("2.5")} << Range{0, 0} << 5.0 << 0.0
            << QList<double>{78, 52.5};
        // Top equals bottom again; with 8.9 the largest value the top becomes 8, so 3 maps to 95 -
        // 85 * 3/8 = 63.125 and 8.9 to 95 - 94.5625 = 0.4375, above the plot top.
        QTest::newRow("empty given range: 0 to the largest whole value")
            << QStringList{QStringLiteral("3"), QStringLiteral("8.9")} << Range{4, 4} << 8.0 << 0.0
            << QList<double>{63.125, 0.4375};
    }
    void givenRangeOrAutomaticRange()
    {
        QFETCH(QStringList, values);
        QFETCH(Range, given);
        QFETCH(double, expectedMax);
        QFETCH(double, expectedMin);
        QFETCH(QList<double>, ys);
        TestEnvironment env;
        Host host;
        // One x label per value, so every value gets a slot.
        host.source.xLabels = QStringList(values.size(), QStringLiteral("x"));
        host.source.yValues = {values};
        host.source.range = given;
        host.chart->strokeChart();

        QCOMPARE(host.line()->yValueMax(), expectedMax);
        QCOMPARE(host.line()->yValueMin(), expectedMin);
        const QList<QPointF> centres = dotCentres(host.items(Kind::Dot));
        QCOMPARE(centres.size(), ys.size());
        for (int i = 0; i < ys.size(); ++i)
            QVERIFY2(qAbs(centres.at(i).y() - ys.at(i)) < 1e-3, qPrintable(QString::number(centres.at(i).y())));
    }

    void valueLabelsRoundLikePrintf_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("label");
        // 12.25 is exact in binary, so it is a true tie and goes to the even 12.2; -1.25 likewise
        // gives -1.2.
        QTest::newRow("tie to even") << QStringLiteral("12.25") << QStringLiteral("12.2");
        QTest::newRow("two decimals") << QStringLiteral("3.76") << QStringLiteral("3.8");
        QTest::newRow("single precision") << QStringLiteral("0.05") << QStringLiteral("0.1");
        QTest::newRow("negative") << QStringLiteral("-1.25") << QStringLiteral("-1.2");
        // Text that does not parse shows as 0.0, and the huge value still shows as a plain finite
        // digit string.
        QTest::newRow("not a number") << QStringLiteral("abc") << QStringLiteral("0.0");
        QTest::newRow("huge") << QStringLiteral("1e60") << QStringLiteral("340282346638528859811704183484516925440.0");
    }
    void valueLabelsRoundLikePrintf()
    {
        QFETCH(QString, value);
        QFETCH(QString, label);
        TestEnvironment env;
        Host host;
        host.source.xLabels = {QStringLiteral("1.1")};
        host.source.yValues = {{value}};
        host.chart->strokeChart();
        QCOMPARE(host.texts(Kind::ValueLabel), QStringList{label});
        // Painting a value far out of range must not fail.
        QVERIFY(!host.chart->grab().isNull());
    }

    void aValueTooLongOrOutOfRangeIsReadFromItsStart_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::newRow("huge day value") << QStringList{QStringLiteral("1"), QStringLiteral("1e60"), QStringLiteral("2")};
        // 500 and -400 lie far outside {75, -15}, so their dots sit off the plot, yet their labels
        // must still stay inside.
        QTest::newRow("above the range") << QStringList{QStringLiteral("10"), QStringLiteral("500"), QStringLiteral("-400")};
    }
    void aValueTooLongOrOutOfRangeIsReadFromItsStart()
    {
        QFETCH(QStringList, values);
        TestEnvironment env;
        Host host;
        host.source.xLabels = QStringList(values.size(), QStringLiteral("x"));
        host.source.yValues = {values};
        host.chart->strokeChart();
        const QList<QoroChartItem> labels = host.items(Kind::ValueLabel);
        QCOMPARE(labels.size(), values.size());
        const QRectF chart(host.line()->rect());
        for (const QoroChartItem &item : labels) {
            // Labels are moved into the chart whatever the value.
            QVERIFY2(chart.contains(item.label.frame), qPrintable(item.label.text));
            const QString shown = item.label.shownText();
            QVERIFY(QFontMetricsF(item.label.font).horizontalAdvance(shown) <= item.label.frame.width());
            // Too wide a text is cut at its end with an ellipsis: more than three characters are
            // kept, and they must be the start of the full text.
            if (shown != item.label.text) {
                QVERIFY(shown.endsWith(QChar(0x2026)));
                QVERIFY(shown.size() > 4);
                QVERIFY(item.label.text.startsWith(shown.chopped(1)));
            }
        }
        // The 1e60 value is at index 1; its label must start with its leading digits.
        if (values.contains(QStringLiteral("1e60")))
            QVERIFY(labels.at(1).label.shownText().startsWith(QStringLiteral("3402")));
    }

    void oneValueIsADotWithoutSegment()
    {
        TestEnvironment env;
        Host host;
        host.source.xLabels = {QStringLiteral("3.9")};
        host.source.yValues = {{QStringLiteral("30.00")}};
        host.chart->strokeChart();

        // One label takes the whole width, so its slot centre is 187.5.
        QCOMPARE(host.line()->xLabelWidth(), 375.0);
        QCOMPARE(host.items(Kind::Dot).size(), 1);
        QCOMPARE(host.items(Kind::Dot).first().frame.center().x(), 187.5);
        QCOMPARE(host.texts(Kind::ValueLabel), QStringList{QStringLiteral("30.0")});
        // A single point has no LineTo, so the line path has no segment to stroke.
        QCOMPARE(segmentCount(host.items(Kind::Line).first().path), 0);
        // The area closes under the same point: no width, nothing visible.
        QCOMPARE(host.items(Kind::Area).first().path.controlPointRect().width(), 0.0);
    }

    void twentyFiveLabelsUseTwentySlots()
    {
        TestEnvironment env;
        Host host;
        QStringList values;
        for (int i = 0; i < 25; ++i) {
            host.source.xLabels << QStringLiteral("%1").arg(i);
            values << QStringLiteral("%1").arg(i);
        }
        host.source.yValues = {values};
        host.chart->strokeChart();

        // 25 labels but at most 20 slots, each 375 / 20 = 18.75 wide, so label 19 ends at 375 and
        // labels 20 to 24 start at or past it.
        QCOMPARE(host.line()->xLabelWidth(), 375.0 / 20);
        const QList<QoroChartLabel> labels = host.line()->chartLabelsForX();
        QCOMPARE(labels.size(), 25);
        QVERIFY(labels.at(19).frame.right() <= 375.0 + 1e-9);
        for (int i = 20; i < 25; ++i) {
            QVERIFY(labels.at(i).frame.left() >= 375.0);
            // Guide i sits 9.375 past its slot's left edge, so from slot 20 on it lies beyond 375.
            QVERIFY(host.items(Kind::Guide).at(i).path.controlPointRect().left() > 375.0);
        }
        // The points past slot 20 stay in the list and paint nothing inside the chart.
        QCOMPARE(host.items(Kind::Dot).size(), 25);
        QVERIFY(!host.chart->grab().isNull());
    }

    void aRedrawReplacesTheDrawing()
    {
        TestEnvironment env;
        Host host;
        host.source.setSevenDays(QStringList(7, QStringLiteral("5.00")));
        host.chart->strokeChart();
        // Counted after one drawing to show that a second drawing does not add to it.
        const qsizetype once = host.line()->chartItems().size();
        QPointer<QoroLineChart> first = host.line();
        host.chart->strokeChart();

        // The redraw deletes the first line chart, which nulls the QPointer.
        QVERIFY(!first);
        QCOMPARE(host.chart->findChildren<QoroLineChart *>().size(), 1);
        QCOMPARE(host.line()->chartItems().size(), once);
        QCOMPARE(host.items(Kind::Dot).size(), 7);
        // Each strokeChart asks the source for the x labels once.
        QCOMPARE(host.source.xLabelQuestions, 2);
    }

    void emptySeriesEndTheDrawing()
    {
        TestEnvironment env;
        Host host;
        host.source.xLabels = {QStringLiteral("a"), QStringLiteral("b")};
        // The empty second series ends the drawing, so the third series {3} is never drawn
        // although it has a value.
        host.source.yValues = {{QStringLiteral("1"), QStringLiteral("2")}, {}, {QStringLiteral("3")}};
        host.source.colors = QList<QColor>{QColor(1, 2, 3)};
        host.chart->strokeChart();
        QCOMPARE(host.items(Kind::Line).size(), 1);
        QCOMPARE(host.items(Kind::Dot).size(), 2);
        // Dots are filled with the series colour from chartConfigColors.
        QCOMPARE(host.items(Kind::Dot).first().fillColor, QColor(1, 2, 3));

        // With the first series empty, no series is drawn at all.
        host.source.yValues = {{}, {QStringLiteral("3")}};
        host.chart->strokeChart();
        QVERIFY(host.items(Kind::Line).isEmpty());
        QVERIFY(host.items(Kind::Dot).isEmpty());
        // The axes are still built.
        QCOMPARE(host.items(Kind::XLabel).size(), 2);
        QCOMPARE(host.items(Kind::Guide).size(), 2);
        QCOMPARE(host.items(Kind::YLabel).size(), 5);
    }

    void seriesWithoutColourAreGreen()
    {
        TestEnvironment env;
        Host host;
        // Unset colours leave the chart to QoroColor::green for the line, the dot border and the
        // value label.
        host.source.colors.reset();
        host.source.xLabels = {QStringLiteral("a"), QStringLiteral("b")};
        host.source.yValues = {{QStringLiteral("1"), QStringLiteral("2")}};
        host.chart->strokeChart();
        QCOMPARE(host.items(Kind::Line).first().strokeColor, QoroColor::green());
        QCOMPARE(host.items(Kind::Dot).first().borderColor, QoroColor::green());
        QCOMPARE(host.items(Kind::ValueLabel).first().label.textColor, QoroColor::green());
    }

    void gridLinesAndBand()
    {
        TestEnvironment env;
        Host host;
        host.source.xLabels = {QStringLiteral("a")};
        host.source.yValues = {{QStringLiteral("5")}};
        // Range {20, 0} and highlight {10, 0}: 10 maps to 95 - 85 * 10/20 = 52.5, so the band runs
        // from 52.5 to 95, 42.5 high.
        host.source.range = Range{20, 0};
        host.source.highlight = Range{10, 0};
        host.source.horizonLines = QList<bool>{true, false, false, false, true};
        host.source.maxMin = QList<bool>{true};
        host.chart->strokeChart();

        // The flags come back as "1" and "0" strings, one per entry.
        QCOMPARE(host.line()->showHorizonLine(),
                 QStringList({QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                              QStringLiteral("1")}));
        QCOMPARE(host.line()->showMaxMinArray(), QStringList{QStringLiteral("1")});
        // Grid line 0 is the top one.
        const QList<QoroChartItem> grid = host.items(Kind::HorizonLine);
        QCOMPARE(grid.size(), 2);
        // horizonLines entry 0 gives the top grid line at y 10 and entry 4 the bottom one at 95; a
        // horizontal path has a rect of height 0.
        QCOMPARE(grid.at(0).path.controlPointRect(), QRectF(0, 10, 375, 0));
        QCOMPARE(grid.at(1).path.controlPointRect(), QRectF(0, 95, 375, 0));
        // Only the alpha is compared: 26 / 255, about 10 %.
        QCOMPARE(grid.at(0).strokeColor.alphaF(), QColor(0, 0, 0, 26).alphaF());
        const QoroChartItem band = host.items(Kind::Band).first();
        QCOMPARE(band.frame, QRectF(0, 52.5, 375, 42.5));
    }

    void aDataSourceThatIsGoneDrawsNothing()
    {
        TestEnvironment env;
        QWidget window;
        // On the heap so it can be deleted while the chart still exists.
        auto *source = new ChartTestSource;
        source->setSevenDays(QStringList(7, QStringLiteral("1")));
        QoroChart chart(QRect(0, 0, 375, 115), source, QoroChart::LineStyle, &window);
        chart.strokeChart();
        QCOMPARE(chart.lineChart()->chartItems(Kind::Dot).size(), 7);
        delete source;
        // With its data source deleted, the chart still builds the axes (five Y labels) but no
        // series.
        chart.strokeChart();
        QVERIFY(chart.lineChart()->chartItems(Kind::Dot).isEmpty());
        QCOMPARE(chart.lineChart()->chartItems(Kind::YLabel).size(), 5);
    }

    void otherStylesDrawNothing()
    {
        TestEnvironment env;
        Host host;
        host.source.setSevenDays(QStringList(7, QStringLiteral("1")));
        // 7 is not a style this chart draws, so after drawing neither a line chart nor a bar chart
        // exists.
        host.chart->setChartStyle(7);
        host.chart->strokeChart();
        QVERIFY(!host.chart->lineChart());
        QVERIFY(!host.chart->barChart());
    }
};

REGISTER_TEST(LineChartTest);
#include "LineChartTest.moc"
