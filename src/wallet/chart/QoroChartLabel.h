#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// An axis or value label as a chart draws it: one line of text centred in its frame.
// A new label has the chart look: bold system font 9, dark grey, clear background.
// A label with no width or height shows nothing, as the y-axis labels do.
class QoroChartLabel final
{
public:
    QoroChartLabel();

    QRectF frame;
    QString text;
    QFont font;
    QColor textColor;
    QColor backgroundColor;
    Qt::Alignment textAlignment = Qt::AlignCenter;
    int numberOfLines = 1;

    // The platform's system font at a size in points.
    static QFont systemFontOfSize(double size);
    static QFont boldSystemFontOfSize(double size);

    // What is drawn: the text, or its start and "…" when it is wider than the frame.
    QString shownText() const;
    // Taller text may stand out above and below the frame.
    void paint(QPainter &painter) const;
};
