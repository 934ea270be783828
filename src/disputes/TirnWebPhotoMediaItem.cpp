/*
 * A media item for a chat photo held by its address. mediaView builds one ScaledImageView on first
 * use, loads the address through ImageViewCache with the placeholder, masks it for the bubble side
 * and keeps it in a QPointer. Changing the side, clearing cached views and destruction each drop
 * that view. The address also goes into the hash, the coder map and copies.
 */
#include "TirnWebPhotoMediaItem.h"

#include "extensions/ImageViewCache.h"
#include "platform/MessagesBubbleImageFactory.h"
#include "ui/ScaledImageView.h"

#include <QHash>

TirnWebPhotoMediaItem::TirnWebPhotoMediaItem(const QString &imageUrl)
    : m_theImageUrl(imageUrl)
{
}

TirnWebPhotoMediaItem::TirnWebPhotoMediaItem(const QVariantMap &coder)
    : MessagesMediaItem(coder)
    , m_theImageUrl(coder.value(QLatin1String(kImageUrlCoderKey)).toString())
{
}

TirnWebPhotoMediaItem::~TirnWebPhotoMediaItem()
{
    // The view is made without a parent, so the item drops it when it goes.
    dropView(m_cachedImageView);
}

void TirnWebPhotoMediaItem::setAppliesMediaViewMaskAsOutgoing(bool outgoing)
{
    MessagesMediaItem::setAppliesMediaViewMaskAsOutgoing(outgoing);
    // The mask is applied only when the view is built, so a new side needs a new view.
    dropView(m_cachedImageView);
}

QWidget *TirnWebPhotoMediaItem::mediaView()
{
    // No address means no view, on every call.
    if (m_theImageUrl.isEmpty())
        return nullptr;
    if (!m_cachedImageView) {
        auto *imageView = new ScaledImageView;
        imageView->setObjectName(QStringLiteral("cachedImageView"));
        imageView->setGeometry(QRect(QPoint(0, 0), mediaViewDisplaySize()));
        imageView->setContentMode(ScaledImageView::ContentMode::AspectFill);
        // Loads http and https addresses only, as they are.
        ImageViewCache::imageURL(imageView, m_theImageUrl, QLatin1String(kPlaceholderName));
        MessagesBubbleImageFactory::applyBubbleImageMaskToMediaView(imageView, appliesMediaViewMaskAsOutgoing());
        m_cachedImageView = imageView;
    }
    return m_cachedImageView;
}

size_t TirnWebPhotoMediaItem::hash() const
{
    // Mixes the address into the base hash, so items that differ only in address usually hash
    // differently.
    return MessagesMediaItem::hash() ^ qHash(m_theImageUrl);
}

void TirnWebPhotoMediaItem::clearCachedMediaViews()
{
    MessagesMediaItem::clearCachedMediaViews();
    dropView(m_cachedImageView);
}

QString TirnWebPhotoMediaItem::description() const
{
    return QStringLiteral("<TirnWebPhotoMediaItem: theImageUrl=%1, appliesMediaViewMaskAsOutgoing=%2>")
        .arg(m_theImageUrl, appliesMediaViewMaskAsOutgoing() ? QStringLiteral("YES") : QStringLiteral("NO"));
}

void TirnWebPhotoMediaItem::encodeWithCoder(QVariantMap &coder) const
{
    MessagesMediaItem::encodeWithCoder(coder);
    coder.insert(QLatin1String(kImageUrlCoderKey), m_theImageUrl);
}

std::shared_ptr<MessagesMediaItem> TirnWebPhotoMediaItem::copy() const
{
    // The copy carries the address and the mask side but no view; its first mediaView call builds
    // its own.
    auto item = std::make_shared<TirnWebPhotoMediaItem>(m_theImageUrl);
    item->setAppliesMediaViewMaskAsOutgoing(appliesMediaViewMaskAsOutgoing());
    return item;
}
