#pragma once

#include "QoroChartLabel.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QRectF>

class QPainter;

// One entry of a chart's display list: what one label, layer or small view of the drawing
// would be, with its geometry, colours, width and text. A chart paints its list in order,
// so later entries lie over earlier ones.
class QoroChartItem final
{
public:
    enum class Kind {
        YLabel,      // a y-axis label (label)
        XLabel,      // an x-axis label (label)
        ValueLabel,  // the value over a dot (label)
        Band,        // the marked y band (frame, fill)
        HorizonLine, // a horizontal grid line (path, stroke)
        Guide,       // a vertical guide over an x slot (path, stroke)
        Line,        // a series' line: two-point sub-paths (path, stroke)
        Area,        // the area under a series (path, fill)
        Dot,         // a point of a series (frame, fill, border)
    };

    Kind kind = Kind::XLabel;
    int series = -1; // the series of a line, area, dot or value label
    QRectF frame;
    QPainterPath path;
    QColor strokeColor;
    QColor fillColor;
    double lineWidth = 0;
    Qt::PenCapStyle lineCap = Qt::FlatCap;
    Qt::PenJoinStyle lineJoin = Qt::MiterJoin;
    double strokeEnd = 1; // 0: the outline is not drawn
    double cornerRadius = 0;
    double borderWidth = 0;
    QColor borderColor;
    QoroChartLabel label; // the label kinds

    bool isLabel() const { return kind == Kind::YLabel || kind == Kind::XLabel || kind == Kind::ValueLabel; }
    // Where painting the item can leave marks.
    QRectF paintedBounds() const;
    void paint(QPainter &painter, const QRectF &exposed) const;
};

// Paints the items in order; those that cannot touch `exposed` are skipped.
void paintChartItems(QPainter &painter, const QList<QoroChartItem> &items, const QRectF &exposed);
