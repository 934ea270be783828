/*
 * Builds the chart as a display list of items (labels, strokes, a band, dots, value labels, areas)
 * and paints that list in one pass. Every builder appends to m_items and asks for a repaint, and
 * nothing here ever removes an item, so calling a setter twice draws its part twice. setYLabels
 * fixes the value range that strokeChart scales points by, and setXLabels fixes the slot width
 * that gives each point its x, so strokeChart needs both to have run first. Values are kept as
 * text and read again when used: as floats for plotting and as integers for the range and the grid
 * flags.
 */
#include "QoroLineChart.h"

#include "QoroChartValue.h"
#include "QoroColor.h"

#include "extensions/KXNumber.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>
#include <limits>

namespace {
constexpr double kQoroLineChartLabelHeight = 10;
constexpr double kYLabelWidth = 0; // the y labels take no room: the x axis has the full width
constexpr double kQoroLineChartPlotTop = 10;
// At most 20 slots share the width; with more labels each still takes a slot of that width, so the
// later ones fall past the right edge.
constexpr int kMaxSlots = 20;

// Truncates toward zero, saturates at the int limits and maps NaN (the only value unequal to
// itself) to 0, so a label never comes from an undefined conversion.
int truncatedInt(double value)
{
    if (!(value == value))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}

// The item's frame and its label's frame are the same rectangle.
QoroChartItem labelItem(QoroChartItem::Kind kind, const QRectF &frame, const QString &text)
{
    QoroChartItem item;
    item.kind = kind;
    item.frame = frame;
    item.label.frame = frame;
    item.label.text = text;
    return item;
}

// A single straight segment; the white fill has no area to cover on a two-point path, so only the
// stroke shows.
QoroChartItem strokeItem(QoroChartItem::Kind kind, const QPointF &from, const QPointF &to, const QColor &stroke,
                         double width)
{
    QoroChartItem item;
    item.kind = kind;
    item.path.moveTo(from);
    item.path.lineTo(to);
    item.strokeColor = stroke;
    item.fillColor = Qt::white;
    item.lineWidth = width;
    return item;
}
} // namespace

QoroLineChart::QoroLineChart(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("lineChart"));
    setGeometry(frame);
}

// Leaves 30 off the height: 10 above the plot (kQoroLineChartPlotTop) and 20 below it, where the x
// labels sit at height − 15.
double QoroLineChart::plotHeight() const
{
    return height() - 30.0;
}

// An index past the end of m_colors (value() then gives an invalid QColor) or an invalid entry
// falls back to green.
QColor QoroLineChart::seriesColor(int index) const
{
    const QColor color = m_colors.value(index);
    return color.isValid() ? color : QoroColor::green();
}

void QoroLineChart::setYValues(const QList<QStringList> &yValues)
{
    m_yValues = yValues;
    setYLabels(yValues);
}

void QoroLineChart::setYLabels(const QList<QStringList> &yValues)
{
    // The range's top is the largest integer value of any series, at least 5, so values that peak
    // at 3 still get a top of 5; a non-empty chooseRange overrides both ends.
    int maximum = 0;
    for (const QStringList &series : yValues) {
        for (const QString &value : series)
            maximum = qMax(maximum, QoroChartValue::intValue(value));
    }
    m_yValueMin = 0;
    m_yValueMax = maximum < 5 ? 5 : maximum;
    if (!m_chooseRange.isEmpty()) {
        m_yValueMax = m_chooseRange.max;
        m_yValueMin = m_chooseRange.min;
    }

    const double h = plotHeight();
    // Labels step a quarter of the range in single precision and truncate: for the range 0 to 10
    // the five labels read 0, 2, 5, 7, 10.
    const float level = float((m_yValueMax - m_yValueMin) / 4);
    const double levelHeight = h / 4;
    for (int i = 0; i < 5; ++i) {
        // Label i sits i quarter-heights above h + 5, so label 0 (the minimum) is at the plot
        // bottom and label 4 at the top.
        const QRectF frame(0, h - i * levelHeight + 5, kYLabelWidth, kQoroLineChartLabelHeight);
        const QString text = QString::number(truncatedInt(double(level * float(i)) + m_yValueMin));
        m_items.append(labelItem(QoroChartItem::Kind::YLabel, frame, text));
    }

    QoroChartItem band;
    band.kind = QoroChartItem::Kind::Band;
    const double span = m_yValueMax - m_yValueMin;
    // The band's top is where markRange.max maps in the plot and its height covers markRange; for
    // range 0 to 10, h 100 and mark 4 to 6 it is y = 50, height 20. The default markRange gives a
    // band of zero height.
    band.frame = QRectF(0, h * (1 - (m_markRange.max - m_yValueMin) / span) + kQoroLineChartPlotTop, width(),
                        h * (m_markRange.max - m_markRange.min) / span);
    band.fillColor = QColor(128, 128, 128, qRound(0.1 * 255));
    m_items.append(band);

    for (int i = 0; i < 5; ++i) {
        if (QoroChartValue::intValue(m_showHorizonLine.value(i)) < 1)
            continue;
        const double y = kQoroLineChartPlotTop + i * levelHeight;
        m_items.append(strokeItem(QoroChartItem::Kind::HorizonLine, QPointF(0, y), QPointF(width(), y),
                                  QColor(0, 0, 0, qRound(0.1 * 255)), 1));
    }
    update();
}

void QoroLineChart::setXLabels(const QStringList &xLabels)
{
    m_xLabels = xLabels;
    const qsizetype count = xLabels.size();
    // Fewer than two labels still make one slot, so the width never divides by zero; 4 labels on a
    // 320-wide chart make 80-wide slots.
    const int slotCount = count < 2 ? 1 : (count >= kMaxSlots ? kMaxSlots : int(count));
    m_xLabelWidth = (width() - kYLabelWidth) / slotCount;

    const QFont font = QoroChartLabel::systemFontOfSize(10);
    for (qsizetype i = 0; i < count; ++i) {
        QoroChartItem item = labelItem(QoroChartItem::Kind::XLabel,
                                       QRectF(i * m_xLabelWidth + kYLabelWidth, height() - 15.0, m_xLabelWidth,
                                              kQoroLineChartLabelHeight),
                                       xLabels.at(i));
        item.label.textColor = Qt::white;
        item.label.font = font;
        m_items.append(item);
    }
    for (qsizetype i = 0; i < count; ++i) {
        // A guide runs through the slot centre, the same x as the series point in that slot, from
        // the plot top down to the plot bottom at height − 20.
        const double x = kYLabelWidth + i * m_xLabelWidth + m_xLabelWidth / 2;
        m_items.append(strokeItem(QoroChartItem::Kind::Guide, QPointF(x, kQoroLineChartPlotTop), QPointF(x, height() - 20.0),
                                  QColor(255, 255, 255, qRound(0.3 * 255)), 0.5));
    }
    update();
}

void QoroLineChart::strokeChart()
{
    const double h = plotHeight();
    const double bottom = h + kQoroLineChartPlotTop;
    // The loop stops at the first empty series, so no later series is drawn even if it holds
    // values.
    for (int i = 0; i < m_yValues.size(); ++i) {
        const QStringList &series = m_yValues.at(i);
        if (series.isEmpty())
            break;
        const QColor color = seriesColor(i);

        // The line goes into the list before its dots and value labels, which addPoint appends
        // during the loop, so it is painted beneath them; its path and colour are filled in once
        // all points are known.
        const qsizetype lineIndex = m_items.size();
        QoroChartItem line;
        line.kind = QoroChartItem::Kind::Line;
        line.series = i;
        line.lineCap = Qt::RoundCap;
        line.lineJoin = Qt::BevelJoin;
        line.fillColor = Qt::white;
        line.lineWidth = 1;
        line.strokeEnd = 0;
        m_items.append(line);

        QPainterPath linePath;
        QPainterPath areaPath;
        // The grade is single precision, against the maximum rounded to single precision.
        const double maxF = double(float(m_yValueMax));
        const auto pointAt = [&](qsizetype index, float value) {
            const double x = m_xLabelWidth / 2 + index * m_xLabelWidth + kYLabelWidth;
            // For range 0 to 10 and h 100, value 7.5 gives grade 0.75 and y = 100 − 75 + 10 = 35;
            // a value outside the range gives a grade outside 0 to 1 and a point above or below
            // the plot.
            const float grade = float((double(value) - m_yValueMin) / (maxF - m_yValueMin));
            return QPointF(x, h - double(grade) * h + kQoroLineChartPlotTop);
        };

        const float firstValue = QoroChartValue::floatValue(series.first());
        const QPointF first = pointAt(0, firstValue);
        addPoint(first, i, false, double(firstValue));
        linePath.moveTo(first);
        // The area starts on the plot bottom under the first point, follows the points and drops
        // back to the bottom at the last x, so it fills between the line and the range minimum.
        areaPath.moveTo(first.x(), bottom);
        areaPath.lineTo(first);
        QPointF last = first;
        for (qsizetype j = 1; j < series.size(); ++j) {
            const float value = QoroChartValue::floatValue(series.at(j));
            const QPointF point = pointAt(j, value);
            // Each segment is its own sub-path, so the line's fill covers no area.
            linePath.lineTo(point);
            linePath.moveTo(point);
            areaPath.lineTo(point);
            addPoint(point, i, false, double(value));
            last = point;
        }

        m_items[lineIndex].path = linePath;
        m_items[lineIndex].strokeColor = color;
        m_items[lineIndex].strokeEnd = 1;

        areaPath.lineTo(last.x(), bottom);
        areaPath.closeSubpath();
        QoroChartItem area;
        area.kind = QoroChartItem::Kind::Area;
        area.series = i;
        area.path = areaPath;
        area.lineWidth = 2;
        area.strokeEnd = 0;
        area.fillColor = QColor(255, 255, 255, qRound(0.3 * 255));
        m_items.append(area);
    }
    update();
}

void QoroLineChart::addPoint(const QPointF &point, int index, bool isShow, double value)
{
    // The value label is appended before the dot, so the dot is painted over it; the label is 80
    // wide, centred on the point, its bottom 10 above the point.
    const QColor color = seriesColor(index);
    QoroChartItem dot;
    dot.kind = QoroChartItem::Kind::Dot;
    dot.series = index;
    dot.frame = QRectF(point.x() - 2.5, point.y() - 2.5, 5, 5);
    dot.cornerRadius = 2.5;
    dot.borderWidth = 2;
    dot.borderColor = color;
    if (isShow) {
        dot.fillColor = Qt::white;
    } else {
        dot.fillColor = color;
        QRectF frame(point.x() - 40, point.y() - 20, 80, kQoroLineChartLabelHeight);
        // A point at an edge, or past the chart's range, keeps its value inside the chart.
        frame.moveLeft(qBound(0.0, frame.left(), qMax(0.0, width() - frame.width())));
        frame.moveTop(qBound(0.0, frame.top(), qMax(0.0, height() - frame.height())));
        QoroChartItem valueLabel = labelItem(QoroChartItem::Kind::ValueLabel, frame, kx_formatFixed(value, 1));
        valueLabel.series = index;
        valueLabel.label.font = QoroChartLabel::systemFontOfSize(10);
        valueLabel.label.textColor = dot.fillColor;
        m_items.append(valueLabel);
    }
    m_items.append(dot);
    update();
}

// Labels come back in display-list order, which is the order setXLabels appended them.
QList<QoroChartLabel> QoroLineChart::chartLabelsForX() const
{
    QList<QoroChartLabel> labels;
    for (const QoroChartItem &item : m_items) {
        if (item.kind == QoroChartItem::Kind::XLabel)
            labels.append(item.label);
    }
    return labels;
}

QList<QoroChartItem> QoroLineChart::chartItems(QoroChartItem::Kind kind) const
{
    QList<QoroChartItem> items;
    for (const QoroChartItem &item : m_items) {
        if (item.kind == kind)
            items.append(item);
    }
    return items;
}

// Hands the whole list to paintChartItems together with the exposed rectangle clipped to the
// widget's bounds.
void QoroLineChart::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    paintChartItems(painter, m_items, QRectF(event->rect()).intersected(QRectF(rect())));
}
