/*
 * Each default returns std::nullopt, which QoroChart reads as not answered and so leaves the child
 * chart's own setting; an override answers just the questions it needs.
 */
#include "QoroChartDataSource.h"

std::optional<QList<QColor>> QoroChartDataSource::chartConfigColors(QoroChart *)
{
    return std::nullopt;
}

std::optional<Range> QoroChartDataSource::chartRange(QoroChart *)
{
    return std::nullopt;
}

std::optional<Range> QoroChartDataSource::chartHighlightRangeInLine(QoroChart *)
{
    return std::nullopt;
}

std::optional<bool> QoroChartDataSource::chartShowHorizonLineAtIndex(QoroChart *, int)
{
    return std::nullopt;
}

std::optional<bool> QoroChartDataSource::chartShowMaxMinAtIndex(QoroChart *, int)
{
    return std::nullopt;
}
