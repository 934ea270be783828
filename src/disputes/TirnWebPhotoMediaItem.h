#pragma once

#include "platform/MessagesMediaItem.h"

// The photo of a chat message from the server: it knows the photo's public address and
// makes, when first asked, the image view that goes into the bubble. An empty address
// makes no view, so the bubble shows the placeholder for good.
class TirnWebPhotoMediaItem final : public MessagesMediaItem
{
public:
    explicit TirnWebPhotoMediaItem(const QString &imageUrl);
    // Restores what encodeWithCoder() wrote; no view yet.
    explicit TirnWebPhotoMediaItem(const QVariantMap &coder);
    ~TirnWebPhotoMediaItem() override;

    QString theImageUrl() const { return m_theImageUrl; }
    // The view made so far, or null.
    QWidget *cachedImageView() const { return m_cachedImageView; }

    void setAppliesMediaViewMaskAsOutgoing(bool outgoing) override;
    QWidget *mediaView() override;
    size_t mediaHash() const override { return hash(); }
    size_t hash() const override;
    void clearCachedMediaViews() override;
    QString description() const override;
    void encodeWithCoder(QVariantMap &coder) const override;
    std::shared_ptr<MessagesMediaItem> copy() const override;

    static constexpr auto kImageUrlCoderKey = "theImageUrl";
    static constexpr auto kPlaceholderName = "conversation_default";

private:
    QString m_theImageUrl;
    QPointer<QWidget> m_cachedImageView;
};
