#pragma once

// Where a widget's picture holds ink, for tests of what a row draws beside what.

#include <QImage>
#include <QRegion>
#include <QWidget>

namespace InkPicture {

// The widget as it draws itself on white (no window background).
inline QImage onWhite(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// How much ink the columns from `fromColumn` on hold: a black pixel counts 1, a grey one less.
inline double inkFrom(const QImage &image, int fromColumn)
{
    double ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = qMax(0, fromColumn); x < image.width(); ++x)
            ink += (255 - qGray(image.pixel(x, y))) / 255.0;
    }
    return ink;
}

} // namespace InkPicture
