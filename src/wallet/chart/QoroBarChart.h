#pragma once

#include "QoroChartItem.h"
#include "QoroChartLabel.h"
#include "Range.h"
#include "platform/ScrollView.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

class QoroBar;

// The bar style of a chart: x labels and bars in a scroll view that fills the chart, at
// most eight slots in view, the first two series side by side. Redraws add to what is
// there. Call setYValues, then setXLabels, then strokeChart.
class QoroBarChart final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QoroBarChart)
public:
    explicit QoroBarChart(const QRect &frame, QWidget *parent = nullptr);

    QStringList xLabels() const { return m_xLabels; }
    void setXLabels(const QStringList &xLabels);
    QList<QStringList> yValues() const { return m_yValues; }
    void setYValues(const QList<QStringList> &yValues);
    void setYLabels(const QList<QStringList> &yValues);
    QList<QColor> colors() const { return m_colors; }
    void setColors(const QList<QColor> &colors) { m_colors = colors; }
    Range chooseRange() const { return m_chooseRange; }
    void setChooseRange(const Range &range) { m_chooseRange = range; }
    float xLabelWidth() const { return m_xLabelWidth; }
    float yValueMax() const { return m_yValueMax; }
    float yValueMin() const { return m_yValueMin; }

    void strokeChart();

    ScrollView *myScrollView() const { return m_scrollView; }
    // The x-axis labels made so far, in order.
    QList<QoroChartLabel> chartLabelsForX() const;
    // The y labels (on the chart) and the x labels (in the scroll view), in the order made.
    QList<QoroChartItem> chartItems() const;
    // The bars in the scroll view, in the order made.
    QList<QoroBar *> bars() const;

    double plotHeight() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    class Canvas;

    QStringList m_xLabels;
    QList<QStringList> m_yValues;
    QList<QColor> m_colors;
    Range m_chooseRange;
    float m_xLabelWidth = 0;
    float m_yValueMax = 0;
    float m_yValueMin = 0;
    ScrollView *m_scrollView = nullptr;
    Canvas *m_canvas = nullptr;
    QList<QoroChartItem> m_yLabelItems;
};
