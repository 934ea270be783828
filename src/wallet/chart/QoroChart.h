#pragma once

#include "QoroBarChart.h"
#include "QoroChartDataSource.h"
#include "QoroLineChart.h"

#include "platform/InterfacePointer.h"

#include <QPointer>
#include <QWidget>

// A chart driven by a data source. Every strokeChart asks the source again and draws:
// the line style throws the previous drawing away and builds a new one; the bar style
// keeps its drawing and adds to it. The data source is held weakly: the host owns the
// chart (or outlives it).
//
//     auto *chart = new QoroChart(QRect(0, 0, width, 115), this, QoroChart::LineStyle, this);
//     chart->strokeChart(); // whenever the data changed
class QoroChart final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QoroChart)
public:
    // chartStyle values; any other value draws nothing.
    static constexpr int LineStyle = 0;
    static constexpr int BarStyle = 1;

    QoroChart(const QRect &frame, QoroChartDataSource *dataSource, int style, QWidget *parent = nullptr);
    // White background; what is drawn may stand out of the chart's frame.
    explicit QoroChart(const QRect &frame, QWidget *parent = nullptr);

    int chartStyle() const { return m_chartStyle; }
    void setChartStyle(int style) { m_chartStyle = style; }
    QoroLineChart *lineChart() const { return m_lineChart; }
    QoroBarChart *barChart() const { return m_barChart; }
    QoroChartDataSource *dataSource() const { return m_dataSource.get(); }
    void setDataSource(QoroChartDataSource *dataSource) { m_dataSource = dataSource; }

    QColor backgroundColor() const;
    void setBackgroundColor(const QColor &color);

    // Draws anew from the data source.
    void strokeChart();
    // Draws, then puts the chart into the view.
    void showInView(QWidget *view);
    void setUpChart();

private:
    void setUpLineChart(QoroChartDataSource *source);
    void setUpBarChart(QoroChartDataSource *source);

    int m_chartStyle = LineStyle;
    QPointer<QoroLineChart> m_lineChart;
    QPointer<QoroBarChart> m_barChart;
    InterfacePointer<QoroChartDataSource> m_dataSource;
};
