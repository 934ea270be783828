/*
 * Paints a chart's display list: paintedBounds gives each item a rectangle covering every mark it
 * can make, paintChartItems skips items whose rectangle misses the exposed area, and paint draws
 * one item by its kind.
 */
#include "QoroChartItem.h"

#include <QPainter>

QRectF QoroChartItem::paintedBounds() const
{
    if (isLabel()) {
        // Text may stand out of a label's frame by about its own height.
        return frame.adjusted(-frame.height(), -frame.height(), frame.height(), frame.height());
    }
    switch (kind) {
    case Kind::Band:
    case Kind::Dot:
        return frame;
    default: {
        // A full line width around the path's control points covers the stroke and its caps.
        const double margin = lineWidth;
        return path.controlPointRect().adjusted(-margin, -margin, margin, margin);
    }
    }
}

void QoroChartItem::paint(QPainter &painter, const QRectF &exposed) const
{
    switch (kind) {
    case Kind::YLabel:
    case Kind::XLabel:
    case Kind::ValueLabel:
        label.paint(painter);
        return;
    case Kind::Band:
        // An empty band or a clear colour draws nothing.
        if (frame.height() > 0 && fillColor.alpha() > 0)
            painter.fillRect(frame, fillColor);
        return;
    case Kind::HorizonLine:
    case Kind::Guide:
    case Kind::Line: {
        // Every sub-path has two points, so the fill covers nothing and each segment can be
        // stroked on its own; segments out of sight are skipped.
        if (strokeEnd <= 0 || strokeColor.alpha() == 0)
            return;
        // strokeEnd only turns the outline on or off here; it is not a share of the path.
        painter.setPen(QPen(strokeColor, lineWidth, Qt::SolidLine, lineCap, lineJoin));
        const double margin = lineWidth;
        QPointF last;
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element element = path.elementAt(i);
            const QPointF point(element.x, element.y);
            if (element.isLineTo()) {
                // Each segment's box, grown by the line width, is tested on its own; a move only
                // sets the start of the next segment.
                const QRectF segment = QRectF(last, point).normalized().adjusted(-margin, -margin, margin, margin);
                if (segment.intersects(exposed))
                    painter.drawLine(last, point);
            }
            last = point;
        }
        return;
    }
    case Kind::Area:
        if (fillColor.alpha() > 0)
            painter.fillPath(path, fillColor);
        // Fill first, so the outline lies on top.
        if (strokeEnd > 0 && strokeColor.alpha() > 0)
            painter.strokePath(path, QPen(strokeColor, lineWidth));
        return;
    case Kind::Dot: {
        QPainterPath shape;
        shape.addRoundedRect(frame, cornerRadius, cornerRadius);
        painter.fillPath(shape, fillColor);
        if (borderWidth > 0 && borderColor.alpha() > 0) {
            // The border lies inside the frame, as a layer's border does.
            const double half = borderWidth / 2;
            // With a border of 2 and corner 5, the outline runs 1 inside the frame at radius 4,
            // its outer edge on the frame's edge.
            const double radius = qMax(0.0, cornerRadius - half);
            painter.setPen(QPen(borderColor, borderWidth));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(frame.adjusted(half, half, -half, -half), radius, radius);
        }
        return;
    }
    }
}

void paintChartItems(QPainter &painter, const QList<QoroChartItem> &items, const QRectF &exposed)
{
    // Set once for the whole list; each item's paint only changes pen, brush and font.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const QoroChartItem &item : items) {
        if (item.paintedBounds().intersects(exposed))
            item.paint(painter, exposed);
    }
}
