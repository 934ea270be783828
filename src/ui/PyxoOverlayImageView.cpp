/*
 * Shows a fixed selection-mark picture in a child label stretched over its own bounds, and lets
 * every tap pass through to the thumbnail beneath.
 */
#include "PyxoOverlayImageView.h"

#include "platform/Images.h"
#include "platform/Label.h"

#include <QPixmap>

PyxoOverlayImageView::PyxoOverlayImageView(QWidget *parent) : Label(parent), m_imageView(new Label(this))
{
    setObjectName(QStringLiteral("PyxoOverlayImageView"));
    // Both labels ignore the mouse, so taps reach the tile under the mark.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_imageView->setScaledContents(true);
    m_imageView->setPixmap(QPixmap::fromImage(Images::named(QStringLiteral("ico_sale_pic_selected.png"))));
    m_imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
}

PyxoOverlayImageView::~PyxoOverlayImageView() = default;

void PyxoOverlayImageView::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // Keeps the child covering the full bounds after every resize.
    m_imageView->setGeometry(rect());
}
