#pragma once

#include "Range.h"

#include <QColor>
#include <QList>
#include <QStringList>

#include <optional>

class QoroChart;

// What a chart asks its host on every draw. The two lists are required; every other
// question has a default that stands for "not answered" (std::nullopt), which leaves the
// chart's own setting alone.
class QoroChartDataSource
{
public:
    virtual ~QoroChartDataSource() = default;

    // One label per x position.
    virtual QStringList chartConfigAxisXLabel(QoroChart *chart) = 0;
    // The series; each value is a text read for its float and its integer value.
    virtual QList<QStringList> chartConfigAxisYValue(QoroChart *chart) = 0;

    // One colour per series.
    virtual std::optional<QList<QColor>> chartConfigColors(QoroChart *chart);
    // The y range; used when its max differs from its min.
    virtual std::optional<Range> chartRange(QoroChart *chart);
    // The band the line style marks.
    virtual std::optional<Range> chartHighlightRangeInLine(QoroChart *chart);
    // Whether the line style draws horizontal grid line `index` (0 the top one, to 4).
    virtual std::optional<bool> chartShowHorizonLineAtIndex(QoroChart *chart, int index);
    // A per-series flag the line style keeps; the drawing does not consult it.
    virtual std::optional<bool> chartShowMaxMinAtIndex(QoroChart *chart, int index);
};
