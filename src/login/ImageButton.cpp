/*
 * Paints a button that is nothing but an image: the selected image while selected and set,
 * otherwise the normal one, and nothing at all when that image is null. Each setter stores its
 * image or flag and schedules a repaint.
 */
#include "ImageButton.h"

#include <QPainter>

ImageButton::ImageButton(QWidget *parent)
    : QAbstractButton(parent)
{
    // Never takes keyboard focus, so clicking it leaves focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void ImageButton::setImage(const QImage &image)
{
    m_image = image;
    update();
}

void ImageButton::setSelectedImage(const QImage &image)
{
    m_selectedImage = image;
    update();
}

void ImageButton::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

QImage ImageButton::currentImage() const
{
    return m_selected && !m_selectedImage.isNull() ? m_selectedImage : m_image;
}

void ImageButton::paintEvent(QPaintEvent *)
{
    const QImage image = currentImage();
    if (image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Centred at its own size, shrunk only when it does not fit.
    QSizeF size = QSizeF(image.deviceIndependentSize());
    if (size.width() > width() || size.height() > height())
        size = size.scaled(QSizeF(this->size()), Qt::KeepAspectRatio);
    // Example: a 40x40 image in a 30x60 button scales to 30x30 and lands at (0, 15).
    const QRectF target(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.drawImage(target, image);
}
