/*
 * Draws one of two images, scaled to fill or fit the view and centred. The highlighted image is
 * drawn while the view is highlighted and that image is set. Each setter repaints, except that
 * setHighlighted skips the repaint when the state does not change.
 */
#include "HighlightedImageView.h"

#include <QPainter>

HighlightedImageView::HighlightedImageView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void HighlightedImageView::setImage(const QImage &image)
{
    m_image = image;
    update();
}

void HighlightedImageView::setHighlightedImage(const QImage &image)
{
    m_highlightedImage = image;
    update();
}

void HighlightedImageView::setContentMode(ContentMode mode)
{
    m_contentMode = mode;
    update();
}

void HighlightedImageView::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

QImage HighlightedImageView::currentImage() const
{
    // A highlighted view with no highlighted image falls back to the normal image.
    return m_highlighted && !m_highlightedImage.isNull() ? m_highlightedImage : m_image;
}

void HighlightedImageView::paintEvent(QPaintEvent *)
{
    const QImage image = currentImage();
    // Nothing is drawn for a null image or an empty view.
    if (image.isNull() || width() <= 0 || height() <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(rect());
    // For example, a 100×50 image in a 60×60 view becomes 120×60 under AspectFill, placed at x =
    // -30 and cropped by the clip. Under AspectFit it becomes 60×30, placed at y = 15. Sizes use
    // the device-independent size, so a 2x image counts at half its pixel size.
    const QSizeF box = image.deviceIndependentSize().scaled(size(), m_contentMode == ContentMode::AspectFill ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    const QRectF target((width() - box.width()) / 2.0, (height() - box.height()) / 2.0, box.width(), box.height());
    painter.drawImage(target, image);
}
