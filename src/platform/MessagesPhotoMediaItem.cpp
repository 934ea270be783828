/*
 * Holds a photo as a QImage and builds, on the first mediaView() call, one
 * MessagesAspectFillImageView for it, masked by MessagesBubbleImageFactory as a bubble of the
 * chosen side and kept in m_cachedImageView. Changing the image or the mask side, clearing cached
 * views and destruction all pass that view to dropView, since it was built from the earlier image
 * and side. The view paints its image scaled to cover its whole area, centred, so whatever
 * overflows on one axis is cropped.
 */
#include "MessagesPhotoMediaItem.h"

#include "MessagesBubbleImageFactory.h"

#include <QPainter>
#include <QWidget>

MessagesPhotoMediaItem::MessagesPhotoMediaItem(const QImage &image)
    : m_image(image)
{
}

MessagesPhotoMediaItem::~MessagesPhotoMediaItem()
{
    dropView(m_cachedImageView);
}

void MessagesPhotoMediaItem::setImage(const QImage &image)
{
    m_image = image;
    dropView(m_cachedImageView);
}

void MessagesPhotoMediaItem::setAppliesMediaViewMaskAsOutgoing(bool outgoing)
{
    MessagesMediaItem::setAppliesMediaViewMaskAsOutgoing(outgoing);
    dropView(m_cachedImageView);
}

QWidget *MessagesPhotoMediaItem::mediaView()
{
    // A null image yields no view; the message screen then asks the item for its placeholder view
    // instead.
    if (m_image.isNull())
        return nullptr;
    if (!m_cachedImageView) {
        auto *view = new MessagesAspectFillImageView;
        view->setObjectName(QStringLiteral("photoMediaView"));
        view->resize(mediaViewDisplaySize());
        view->setImage(m_image);
        MessagesBubbleImageFactory::applyBubbleImageMaskToMediaView(view, appliesMediaViewMaskAsOutgoing());
        m_cachedImageView = view;
    }
    return m_cachedImageView;
}

size_t MessagesPhotoMediaItem::hash() const
{
    // QImage::cacheKey is shared by copies of the same image data and changes when the data
    // changes, so two items showing one shared image hash alike.
    return MessagesMediaItem::hash() ^ qHash(m_image.cacheKey());
}

void MessagesPhotoMediaItem::clearCachedMediaViews()
{
    MessagesMediaItem::clearCachedMediaViews();
    dropView(m_cachedImageView);
}

QString MessagesPhotoMediaItem::description() const
{
    return QStringLiteral("<MessagesPhotoMediaItem: image=%1x%2, appliesMediaViewMaskAsOutgoing=%3>")
        .arg(m_image.width())
        .arg(m_image.height())
        .arg(appliesMediaViewMaskAsOutgoing() ? QStringLiteral("YES") : QStringLiteral("NO"));
}

std::shared_ptr<MessagesMediaItem> MessagesPhotoMediaItem::copy() const
{
    // The new item starts with no cached view and builds its own on its first mediaView() call;
    // only the image and the mask side are carried over.
    auto item = std::make_shared<MessagesPhotoMediaItem>(m_image);
    item->setAppliesMediaViewMaskAsOutgoing(appliesMediaViewMaskAsOutgoing());
    return item;
}

MessagesAspectFillImageView::MessagesAspectFillImageView(QWidget *parent)
    : QWidget(parent)
{
    // The widget does not promise to cover every pixel: with a null image paintEvent draws
    // nothing, so what lies behind must show through.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void MessagesAspectFillImageView::setImage(const QImage &image)
{
    m_image = image;
    update();
}

void MessagesAspectFillImageView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Example: a 400x300 image in a 210x150 view scales by the larger factor, 0.525, to 210x157.5;
    // centred, 3.75 px are cut off at the top and at the bottom.
    const QSizeF size = QSizeF(m_image.size()).scaled(QSizeF(this->size()), Qt::KeepAspectRatioByExpanding);
    QRectF target(QPointF(0, 0), size);
    target.moveCenter(QRectF(rect()).center());
    painter.drawImage(target, m_image);
}
