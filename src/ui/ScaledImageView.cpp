/*
 * Keeps the picture as the label's pixmap but paints it itself. imageRect works out where it goes
 * for the current mode, and paintEvent fills the background, then draws the pixmap into that
 * rectangle. Setting the mode or colour only schedules a repaint.
 */
#include "ScaledImageView.h"

#include "platform/Label.h"

#include <QPainter>
#include <QPixmap>

ScaledImageView::ScaledImageView(QWidget *parent) : Label(parent)
{
    // Clears mouse transparency so this view receives taps.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

ScaledImageView::~ScaledImageView() = default;

void ScaledImageView::setContentMode(ContentMode mode)
{
    m_contentMode = mode;
    update();
}

void ScaledImageView::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    update();
}

void ScaledImageView::setImage(const QImage &image)
{
    setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
}

QImage ScaledImageView::image() const
{
    const QPixmap shown = pixmap();
    return shown.isNull() ? QImage() : shown.toImage();
}

QRectF ScaledImageView::imageRect() const
{
    const QPixmap shown = pixmap();
    const QRectF bounds = rect();
    if (shown.isNull() || m_contentMode == ContentMode::ScaleToFill)
        return bounds;
    // Uses the device-independent size, so high-density pixmaps are measured in points. Example: a
    // 200×100 picture in 100×100 bounds becomes 100×50 at y 25 for AspectFit, or 200×100 at x −50
    // for AspectFill.
    const QSizeF size = shown.deviceIndependentSize().scaled(
        bounds.size(), m_contentMode == ContentMode::AspectFit ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
    QRectF target(QPointF(), size);
    target.moveCenter(bounds.center());
    return target;
}

void ScaledImageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_backgroundColor.alpha() > 0)
        painter.fillRect(rect(), m_backgroundColor);
    const QPixmap shown = pixmap();
    if (shown.isNull())
        return;
    // AspectFill can overflow the bounds; the clip cuts it back to the view.
    painter.setClipRect(rect());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(imageRect(), shown, shown.rect());
}
