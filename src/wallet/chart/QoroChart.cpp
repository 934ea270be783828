/*
 * Builds the chart's drawing from its data source: setUpChart picks the style, and each style
 * copies the optional answers into a child chart, then the y values and x labels, then strokes it.
 * The line child is deleted and built anew each time; the bar child is made once and reused.
 */
#include "QoroChart.h"

#include "QoroBarChart.h"
#include "QoroLineChart.h"

#include <QPalette>

// Takes the frame and white background from the other constructor.
QoroChart::QoroChart(const QRect &frame, QoroChartDataSource *dataSource, int style, QWidget *parent)
    : QoroChart(frame, parent)
{
    m_dataSource = dataSource;
    m_chartStyle = style;
}

QoroChart::QoroChart(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("chart"));
    setGeometry(frame);
    setBackgroundColor(Qt::white);
}

QColor QoroChart::backgroundColor() const
{
    return palette().color(QPalette::Window);
}

void QoroChart::setBackgroundColor(const QColor &color)
{
    QPalette colors = palette();
    colors.setColor(QPalette::Window, color);
    setPalette(colors);
    // Without auto fill the palette's window colour would not be painted.
    setAutoFillBackground(true);
}

void QoroChart::strokeChart()
{
    setUpChart();
}

void QoroChart::showInView(QWidget *view)
{
    setUpChart();
    // Drawn first at the chart's current size; setParent hides a widget, so it is shown again.
    setParent(view);
    show();
}

void QoroChart::setUpChart()
{
    // The source is held weakly and may be null here; the line style then draws empty lists.
    QoroChartDataSource *source = m_dataSource.get();
    if (m_chartStyle == LineStyle)
        setUpLineChart(source);
    else if (m_chartStyle == BarStyle)
        setUpBarChart(source);
}

void QoroChart::setUpLineChart(QoroChartDataSource *source)
{
    // The previous drawing goes at once, so a redraw never leaves old points behind.
    delete m_lineChart;
    auto *chart = new QoroLineChart(QRect(0, 0, width(), height()), this);
    m_lineChart = chart;
    if (source) {
        if (auto range = source->chartHighlightRangeInLine(this))
            chart->setMarkRange(*range);
        if (auto range = source->chartRange(this))
            chart->setChooseRange(*range);
        if (auto colors = source->chartConfigColors(this))
            chart->setColors(*colors);
        const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
        if (const std::optional<bool> first = source->chartShowHorizonLineAtIndex(this, 0)) {
            QStringList flags{flag(*first)};
            for (int i = 1; i < 5; ++i)
                flags << flag(source->chartShowHorizonLineAtIndex(this, i).value_or(false));
            chart->setShowHorizonLine(flags);
        }
        const QList<QStringList> series = source->chartConfigAxisYValue(this);
        if (!series.isEmpty()) {
            // One max-min flag per series, again only when index 0 is answered.
            if (const std::optional<bool> first = source->chartShowMaxMinAtIndex(this, 0)) {
                QStringList flags{flag(*first)};
                for (int i = 1; i < series.size(); ++i)
                    flags << flag(source->chartShowMaxMinAtIndex(this, i).value_or(false));
                chart->setShowMaxMinArray(flags);
            }
        }
        chart->setYValues(source->chartConfigAxisYValue(this));
        chart->setXLabels(source->chartConfigAxisXLabel(this));
    } else {
        chart->setYValues({});
        chart->setXLabels({});
    }
    chart->strokeChart();
    chart->show();
}

void QoroChart::setUpBarChart(QoroChartDataSource *source)
{
    // Made once; later draws add to it.
    if (!m_barChart) {
        m_barChart = new QoroBarChart(QRect(0, 0, width(), height()), this);
        m_barChart->show();
    }
    if (source) {
        if (auto range = source->chartRange(this))
            m_barChart->setChooseRange(*range);
        if (auto colors = source->chartConfigColors(this))
            m_barChart->setColors(*colors);
        m_barChart->setYValues(source->chartConfigAxisYValue(this));
        m_barChart->setXLabels(source->chartConfigAxisXLabel(this));
    }
    // With no source, strokes again from the values it already holds.
    m_barChart->strokeChart();
}
