/*
 * Draws derived images with QPainter on transparent ARGB canvases. circled and stretched do the
 * cropping and stretching that ImageCircle and ImageExtends both expose under their own names. The
 * other functions draw one-colour shapes or the fixed composite. Circles and colour shapes use the
 * primary screen's pixel ratio, while stretching and the composite use scale 1.
 */
#include "ImageHelpers.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QtMath>

namespace {

// The border width the plain circle operations use: the single-precision 0.1.
const double kDefaultBorder = double(0.1f);

double screenScale()
{
    // Falls back to 1 when there is no primary screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return screen->devicePixelRatio();
    return 1.0;
}

// A transparent canvas of `size` points at `scale`, painted in points.
QImage canvas(const QSizeF &size, double scale)
{
    // The small subtraction keeps a size that is whole apart from rounding noise from gaining a
    // pixel. 40.3 points at scale 2 gives 81 pixels, 40 gives 80, and no side drops below 1.
    const QSize pixels(qMax(1, qCeil(size.width() * scale - 1e-9)), qMax(1, qCeil(size.height() * scale - 1e-9)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);
    return image;
}

QSizeF pointSize(const QImage &image)
{
    return image.deviceIndependentSize();
}

QImage circled(const QImage &image, double b, const QColor &borderColor)
{
    if (image.isNull())
        return {};
    const QSizeF size = pointSize(image);
    const double w = size.width();
    const double h = size.height();
    // The canvas grows by the border on each side and uses the screen's scale, whatever the source
    // image's scale.
    QImage result = canvas(QSizeF(w + 2 * b, h + 2 * b), screenScale());
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Centre and radius come from the width alone: a 40-wide image with border 2 gives a 44
    // canvas, centre 22 and an inner clip of radius 20.
    const double c = (w + 2 * b) / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(borderColor);
    painter.drawEllipse(QPointF(c, c), c, c);
    QPainterPath inner;
    inner.addEllipse(QPointF(c, c), c - b, c - b);
    painter.setClipPath(inner);
    painter.drawImage(QRectF(b, b, w, h), image);
    painter.end();
    return result;
}

QImage stretched(const QImage &image, const QSizeF &size)
{
    // A null image or an empty size gives a null image.
    if (image.isNull() || size.isEmpty())
        return {};
    QImage result = canvas(size, 1.0);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), size), image);
    painter.end();
    return result;
}

} // namespace

namespace ImageCircle {

QImage circleImageWithImage(const QImage &image, double borderWidth, const QColor &borderColor)
{
    return circled(image, borderWidth, borderColor);
}

QImage circleImageWithImage(const QImage &image)
{
    return circled(image, kDefaultBorder, Qt::white);
}

QImage scaleToSize(const QImage &image, const QSizeF &size)
{
    return stretched(image, size);
}

QImage combineImageFrontImage(const QImage &front, const QImage &background)
{
    QImage result = canvas(QSizeF(188, 224), 1.0);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (!background.isNull())
        painter.drawImage(QRectF(0, 0, 184, 184), background);
    if (!front.isNull())
        painter.drawImage(QRectF(0, 0, 188, 224), front);
    painter.end();
    // The pixels are 188 x 224; setting the ratio after painting makes the image 47 x 56 points.
    result.setDevicePixelRatio(4.0);
    return result;
}

} // namespace ImageCircle

namespace ImageExtends {

QImage circleWithborderWidth(const QImage &image, double borderWidth, const QColor &borderColor)
{
    return circled(image, borderWidth, borderColor);
}

QImage circle(const QImage &image)
{
    return circled(image, kDefaultBorder, Qt::white);
}

QImage scalToSize(const QImage &image, const QSizeF &size)
{
    return stretched(image, size);
}

QImage imageWithColor(const QColor &color, double cornerRadius)
{
    const double r = qMax(0.0, cornerRadius);
    const double side = 2 * r + 1;
    QImage result = canvas(QSizeF(side, side), screenScale());
    QPainter painter(&result);
    // Antialiasing is used only for rounded corners; a radius of 0 or less fills a plain square of
    // 1 point.
    painter.setRenderHint(QPainter::Antialiasing, r > 0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    if (r > 0)
        painter.drawRoundedRect(QRectF(0, 0, side, side), r, r);
    else
        painter.fillRect(QRectF(0, 0, side, side), color);
    painter.end();
    return result;
}

QImage circleImageWithColor(const QColor &color, const QSizeF &size)
{
    // An empty size gives a null image rather than a 1-pixel canvas.
    if (size.isEmpty())
        return {};
    QImage result = canvas(size, screenScale());
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(QPointF(0, 0), size));
    painter.end();
    return result;
}

} // namespace ImageExtends
