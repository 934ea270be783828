#pragma once

// Where a widget's picture holds ink, for tests of what a row draws beside what.

#include <QImage>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <cmath>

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

// The last column of the picture that holds any ink (anything not white), -1 for none.
inline int inkRight(const QImage &image)
{
    for (int x = image.width() - 1; x >= 0; --x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return x;
        }
    }
    return -1;
}

// Whether what `row` draws right of `fromX` is what `alone` draws by itself (its ink within
// 5 %): empty when it is, else what differs.
inline QString inkBesideDiffers(QWidget *row, double fromX, QWidget *alone)
{
    const double aloneInk = inkFrom(onWhite(alone), 0);
    const double besideInk = inkFrom(onWhite(row), int(std::floor(fromX)));
    if (std::abs(besideInk - aloneInk) < aloneInk * 0.05)
        return {};
    return QStringLiteral("ink %1 right of the name, the code's %2").arg(besideInk).arg(aloneInk);
}

} // namespace InkPicture
