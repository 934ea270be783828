#pragma once

#include <QString>

// How a chart reads a value text: as a float or an integer from its leading number,
// 0 when there is none.
namespace QoroChartValue {

float floatValue(const QString &text);
int intValue(const QString &text);

} // namespace QoroChartValue
