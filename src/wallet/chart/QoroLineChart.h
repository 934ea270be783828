#pragma once

#include "QoroChartItem.h"
#include "QoroChartLabel.h"
#include "Range.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

// The line style of a chart: x labels with vertical guides, y labels (which take no room),
// an optional band and grid lines, and per series a line with dots, value labels and the
// area under it. Each setter builds its part of the display list at once, so the order of
// the calls is the order of the drawing: setYValues, then setXLabels, then strokeChart.
//
// Geometry: the plot is h = height - 30 high, from y = 10 (range max) to y = h + 10
// (range min); x slot i is xLabelWidth wide and its centre is the point's x.
class QoroLineChart final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QoroLineChart)
public:
    explicit QoroLineChart(const QRect &frame, QWidget *parent = nullptr);

    QStringList xLabels() const { return m_xLabels; }
    // Adds a label and a guide per text.
    void setXLabels(const QStringList &xLabels);
    QList<QStringList> yValues() const { return m_yValues; }
    // Stores the series, then builds the y axis from them (setYLabels).
    void setYValues(const QList<QStringList> &yValues);
    // Sets the range from the series (or chooseRange) and adds the y labels, the band and
    // the grid lines asked for; the series are not stored.
    void setYLabels(const QList<QStringList> &yValues);
    QList<QColor> colors() const { return m_colors; }
    void setColors(const QList<QColor> &colors) { m_colors = colors; }
    // "1" or "0" per grid line, top one first.
    QStringList showHorizonLine() const { return m_showHorizonLine; }
    void setShowHorizonLine(const QStringList &flags) { m_showHorizonLine = flags; }
    void setshowHorizonLine(const QStringList &flags) { m_showHorizonLine = flags; }
    QStringList showMaxMinArray() const { return m_showMaxMinArray; }
    void setShowMaxMinArray(const QStringList &flags) { m_showMaxMinArray = flags; }
    double xLabelWidth() const { return m_xLabelWidth; }
    double yValueMin() const { return m_yValueMin; }
    double yValueMax() const { return m_yValueMax; }
    Range markRange() const { return m_markRange; }
    void setMarkRange(const Range &range) { m_markRange = range; }
    Range chooseRange() const { return m_chooseRange; }
    void setChooseRange(const Range &range) { m_chooseRange = range; }

    // Draws every series in order; an empty series ends the drawing.
    void strokeChart();
    // A dot of the series at the point; a filled one (isShow false) also gets its value
    // label ("%.1f") just above it.
    void addPoint(const QPointF &point, int index, bool isShow, double value);

    // The x-axis labels made so far, in order.
    QList<QoroChartLabel> chartLabelsForX() const;
    // Everything drawn, in painting order.
    const QList<QoroChartItem> &chartItems() const { return m_items; }
    QList<QoroChartItem> chartItems(QoroChartItem::Kind kind) const;

    // The plot height h.
    double plotHeight() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor seriesColor(int index) const;

    QStringList m_xLabels;
    QList<QStringList> m_yValues;
    QList<QColor> m_colors;
    QStringList m_showHorizonLine;
    QStringList m_showMaxMinArray;
    double m_xLabelWidth = 0;
    double m_yValueMin = 0;
    double m_yValueMax = 0;
    Range m_markRange;
    Range m_chooseRange;
    QList<QoroChartItem> m_items;
};
