// Cost of drawing the finance tab's seven-day chart: strokeChart (the display list is
// rebuilt from the data source) plus one paint of the 375 x 115 chart into an image,
// against a bare QPainter drawing of the same line, dots, guides, area and texts.
// Goals: within 3x of the bare drawing for seven days; 1,000 values and labels within
// 10x of seven (the points past slot 20 stay in the list but are not painted).
#include "BenchGoal.h"
#include "TestEnvironment.h"

#include "extensions/KXNumber.h"
#include "wallet/chart/QoroChart.h"
#include "wallet/chart/QoroChartLabel.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {
const QColor kGreen(77, 196, 122);
constexpr int kWidth = 375;
constexpr int kHeight = 115;
constexpr double kBareGoal = 3;      // the seven-day chart against a bare QPainter drawing
constexpr double kThousandGoal = 10; // a thousand values against seven days

// The finance header's answers: one white series in a range widened by a quarter.
class Source final : public QoroChartDataSource
{
public:
    explicit Source(int count)
    {
        double max = 0;
        for (int i = 0; i < count; ++i) {
            const double value = 120 + (i * 37 % 60) + 0.25 * (i % 4);
            max = std::max(max, value);
            labels << QStringLiteral("12.%1").arg(i % 31 + 1);
            values << kx_formatFixed(value, 2);
        }
        const double spread = max * 0.25;
        range = Range{max + spread, -spread};
    }
    QStringList labels;
    QStringList values;
    Range range;

    QStringList chartConfigAxisXLabel(QoroChart *) override { return labels; }
    QList<QStringList> chartConfigAxisYValue(QoroChart *) override { return {values}; }
    std::optional<QList<QColor>> chartConfigColors(QoroChart *) override { return QList<QColor>{Qt::white}; }
    std::optional<Range> chartRange(QoroChart *) override { return range; }
    std::optional<Range> chartHighlightRangeInLine(QoroChart *) override { return Range{0, 0}; }
    std::optional<bool> chartShowHorizonLineAtIndex(QoroChart *, int) override { return false; }
};

struct ChartDrawing
{
    Source source;
    QWidget host;
    QoroChart *chart;
    QImage image{kWidth, kHeight, QImage::Format_ARGB32_Premultiplied};

    explicit ChartDrawing(int count)
        : source(count)
        , chart(new QoroChart(QRect(0, 0, kWidth, kHeight), &source, QoroChart::LineStyle, &host))
    {
        chart->setBackgroundColor(kGreen);
        host.resize(kWidth, kHeight);
    }
    void draw()
    {
        chart->strokeChart();
        chart->render(&image);
    }
};

// The same picture drawn straight with QPainter: no list, no widgets.
struct BareDrawing
{
    Source source{7};
    QImage image{kWidth, kHeight, QImage::Format_ARGB32_Premultiplied};

    void draw()
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(image.rect(), kGreen);
        const int n = int(source.values.size());
        const double slot = double(kWidth) / n;
        const double h = kHeight - 30.0;
        const QFont font = QoroChartLabel::systemFontOfSize(10);
        painter.setFont(font);
        QPolygonF line;
        for (int i = 0; i < n; ++i) {
            const double value = source.values.at(i).toDouble();
            const double grade = (value - source.range.min) / (source.range.max - source.range.min);
            line << QPointF(slot / 2 + i * slot, h - grade * h + 10);
        }
        painter.setPen(Qt::white);
        for (int i = 0; i < n; ++i)
            painter.drawText(QRectF(i * slot, kHeight - 15.0, slot, 10), Qt::AlignCenter, source.labels.at(i));
        painter.setPen(QPen(QColor(255, 255, 255, 77), 0.5));
        for (const QPointF &p : line)
            painter.drawLine(QPointF(p.x(), 10), QPointF(p.x(), kHeight - 20.0));
        painter.setPen(QPen(Qt::white, 1, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
        painter.drawPolyline(line);
        for (int i = 0; i < n; ++i) {
            const QPointF p = line.at(i);
            painter.setPen(Qt::white);
            painter.drawText(QRectF(p.x() - 40, p.y() - 20, 80, 10), Qt::AlignCenter,
                             kx_formatFixed(source.values.at(i).toFloat(), 1));
            painter.setBrush(Qt::white);
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(p, 2.5, 2.5);
        }
        QPolygonF area = line;
        area.prepend(QPointF(line.first().x(), h + 10));
        area.append(QPointF(line.last().x(), h + 10));
        painter.setBrush(QColor(255, 255, 255, 77));
        painter.drawPolygon(area);
    }
};

// Microseconds per call: the median of several timed batches.
double microseconds(const std::function<void()> &call)
{
    for (int i = 0; i < 20; ++i)
        call();
    QList<double> batches;
    for (int b = 0; b < 9; ++b) {
        QElapsedTimer timer;
        timer.start();
        constexpr int kCalls = 50;
        for (int i = 0; i < kCalls; ++i)
            call();
        batches << double(timer.nsecsElapsed()) / 1000.0 / kCalls;
    }
    std::sort(batches.begin(), batches.end());
    return batches.at(batches.size() / 2);
}
} // namespace

class FinanceChartBench : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_env = std::make_unique<TestEnvironment>(); }
    void cleanupTestCase() { m_env.reset(); }

    void chartSevenDays()
    {
        ChartDrawing drawing(7);
        QBENCHMARK {
            drawing.draw();
        }
    }
    void bareSevenDays()
    {
        BareDrawing drawing;
        QBENCHMARK {
            drawing.draw();
        }
    }
    void chartThousandValues()
    {
        ChartDrawing drawing(1000);
        QBENCHMARK {
            drawing.draw();
        }
    }

    void ratios()
    {
        ChartDrawing seven(7);
        ChartDrawing thousand(1000);
        BareDrawing bare;
        const double chart = microseconds([&] { seven.draw(); });
        const double plain = microseconds([&] { bare.draw(); });
        const double many = microseconds([&] { thousand.draw(); });
        qInfo("seven days: chart %.1f us, bare QPainter %.1f us, ratio %.2f (goal at most %.0f): %s", chart,
              plain, chart / plain, kBareGoal, BenchGoal::verdict(chart / plain <= kBareGoal));
        qInfo("1000 values: %.1f us, %.2f x seven days (goal at most %.0f): %s", many, many / chart,
              kThousandGoal, BenchGoal::verdict(many / chart <= kThousandGoal));
    }

private:
    std::unique_ptr<TestEnvironment> m_env;
};

QTEST_MAIN(FinanceChartBench)
#include "FinanceChartBench.moc"
