/*
 * Lays out the bar style in two layers: y labels painted on the chart itself, x labels and bars on
 * a canvas inside a scroll view. setYLabels fixes the range the bars scale to, setXLabels the slot
 * width and the canvas width, and strokeChart places bars from both.
 */
#include "QoroBarChart.h"

#include "QoroBar.h"
#include "QoroChartValue.h"

#include "extensions/KXNumber.h"
#include "platform/ScrollView.h"

#include <QPaintEvent>
#include <QPainter>

namespace {
constexpr double kLabelHeight = 10;
constexpr double kPlotTop = 10;
} // namespace

// The scroll view's content: paints the x labels under the bars.
class QoroBarChart::Canvas final : public QWidget
{
public:
    using QWidget::QWidget;
    QList<QoroChartItem> items;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        paintChartItems(painter, items, QRectF(event->rect()));
    }
};

QoroBarChart::QoroBarChart(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("barChart"));
    setGeometry(frame);
    m_scrollView = new ScrollView(this);
    m_scrollView->setObjectName(QStringLiteral("myScrollView"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setGeometry(0, 0, frame.width(), frame.height());
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Not resizable, so the canvas keeps the width setXLabels gives it and the view scrolls
    // sideways.
    m_scrollView->setWidgetResizable(false);
    m_scrollView->viewport()->setAutoFillBackground(false);
    m_canvas = new Canvas;
    m_canvas->resize(frame.size());
    m_scrollView->setWidget(m_canvas);
}

double QoroBarChart::plotHeight() const
{
    return height() - 30.0;
}

void QoroBarChart::setYValues(const QList<QStringList> &yValues)
{
    m_yValues = yValues;
    setYLabels(yValues);
}

void QoroBarChart::setYLabels(const QList<QStringList> &yValues)
{
    // The largest integer value of any series sets the top, at least 5; a non-empty chosen range
    // replaces both ends.
    int maximum = 0;
    for (const QStringList &series : yValues) {
        for (const QString &value : series)
            maximum = qMax(maximum, QoroChartValue::intValue(value));
    }
    m_yValueMin = 0;
    m_yValueMax = maximum < 5 ? 5.0f : float(maximum);
    if (!m_chooseRange.isEmpty()) {
        m_yValueMax = float(m_chooseRange.max);
        m_yValueMin = float(m_chooseRange.min);
    }

    const double h = plotHeight();
    // Five labels split the range in four; with a top of 20 they read 0.0, 5.0, 10.0, 15.0 and
    // 20.0 from the bottom up. Their frames have no width, so the labels paint nothing.
    const float level = (m_yValueMax - m_yValueMin) / 4;
    const double levelHeight = h / 4;
    for (int i = 0; i < 5; ++i) {
        QoroChartItem item;
        item.kind = QoroChartItem::Kind::YLabel;
        item.frame = QRectF(0, h - i * levelHeight + 5, 0, kLabelHeight);
        item.label.frame = item.frame;
        item.label.text = kx_formatFixed(double(level * float(i) + m_yValueMin), 1);
        // Each call appends to the labels already made.
        m_yLabelItems.append(item);
    }
    update();
}

void QoroBarChart::setXLabels(const QStringList &xLabels)
{
    m_xLabels = xLabels;
    const qsizetype count = xLabels.size();
    // Eight or more labels use eight slots and scroll, fewer than five use four; for 12 labels on
    // a 320-wide view each slot is 40, the labels need 480, and the canvas grows to 490.
    const int slotCount = count >= 8 ? 8 : (count < 5 ? 4 : int(count));
    const int viewWidth = m_scrollView->width();
    m_xLabelWidth = float(viewWidth) / float(slotCount);
    for (qsizetype i = 0; i < count; ++i) {
        QoroChartItem item;
        item.kind = QoroChartItem::Kind::XLabel;
        item.frame = QRectF(double(i * m_xLabelWidth), height() - kLabelHeight, m_xLabelWidth, kLabelHeight);
        item.label.frame = item.frame;
        item.label.text = xLabels.at(i);
        m_canvas->items.append(item);
    }
    const double needed = double(count) * double(m_xLabelWidth);
    if (needed > viewWidth)
        m_canvas->resize(qCeil(needed + 10), height());
    m_canvas->update();
}

void QoroBarChart::strokeChart()
{
    if (m_yValues.isEmpty())
        return;
    // Needs the slot width from setXLabels; before it, every bar is zero wide at x 0.
    const double h = plotHeight();
    const bool single = m_yValues.size() == 1;
    // One series: bars 0.8 of a slot wide, 0.1 in. Two: bars 0.45 wide at 0.05 and 0.52 of the
    // slot; for a slot of 40, at 2 and 20.8, each 18 wide. Further series are skipped.
    const double a = single ? 0.1 : 0.05;
    const double b = single ? 0.8 : 0.45;
    const double w = m_xLabelWidth;
    for (int i = 0; i < m_yValues.size() && i < 2; ++i) {
        const QStringList &series = m_yValues.at(i);
        for (qsizetype j = 0; j < series.size(); ++j) {
            const double x = (double(j) + a) * w + i * w * 0.47;
            auto *bar = new QoroBar(QRectF(x, kPlotTop, w * b, h).toRect(), m_canvas);
            // A missing colour gives an invalid one, and the bar falls back to green.
            bar->setBarColor(m_colors.value(i));
            bar->show();
            const float value = QoroChartValue::floatValue(series.at(j));
            // A value at the range's minimum gives grade 0, which leaves its bar empty.
            bar->setGradePercent((value - m_yValueMin) / (m_yValueMax - m_yValueMin));
        }
    }
}

QList<QoroChartLabel> QoroBarChart::chartLabelsForX() const
{
    QList<QoroChartLabel> labels;
    for (const QoroChartItem &item : m_canvas->items)
        labels.append(item.label);
    return labels;
}

QList<QoroChartItem> QoroBarChart::chartItems() const
{
    return m_yLabelItems + m_canvas->items;
}

QList<QoroBar *> QoroBarChart::bars() const
{
    return m_canvas->findChildren<QoroBar *>(Qt::FindDirectChildrenOnly);
}

void QoroBarChart::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    paintChartItems(painter, m_yLabelItems, QRectF(event->rect()));
}
