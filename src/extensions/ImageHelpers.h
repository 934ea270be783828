#pragma once

#include <QColor>
#include <QImage>
#include <QSizeF>

// Derived images. Sizes are in points; canvases are made at the screen's scale (the
// image's device pixel ratio), and a fractional canvas size is rounded up to whole pixels.

// Circular crops, stretching and the fixed two-layer composite.
namespace ImageCircle {

// A circle of the image's width: a ring of borderWidth in borderColor around the
// image clipped to the inner circle. An image taller than wide keeps the extra height
// below the circle, transparent.
QImage circleImageWithImage(const QImage &image, double borderWidth, const QColor &borderColor);
// The same with a white ring of 0.1.
QImage circleImageWithImage(const QImage &image);
// The image stretched into a new bitmap of exactly that size, scale 1.
QImage scaleToSize(const QImage &image, const QSizeF &size);
// 188 x 224 pixels: the background in (0, 0, 184, 184), the front over the whole;
// returned at scale 4 (47 x 56 points).
QImage combineImageFrontImage(const QImage &front, const QImage &background);

} // namespace ImageCircle

// The same crops on an image, and one-colour images.
namespace ImageExtends {

QImage circleWithborderWidth(const QImage &image, double borderWidth, const QColor &borderColor);
QImage circle(const QImage &image);
QImage scalToSize(const QImage &image, const QSizeF &size);
// A square of side 2r + 1 with corners of radius r in the colour, meant to be stretched
// with r left untouched at every edge. With r = 0 a 1 x 1 image of the colour.
QImage imageWithColor(const QColor &color, double cornerRadius);
// An oval inscribed in the size, filled with the colour, on a transparent canvas.
QImage circleImageWithColor(const QColor &color, const QSizeF &size);

} // namespace ImageExtends
