#pragma once

#include <QPointer>
#include <QSize>
#include <QString>
#include <QVariantMap>

#include <memory>

#include <QWidget>

// The media of a chat message (a photo, ...). The item makes the view that the chat puts
// in the bubble and keeps it until told to drop it. Its mask flag says whether that view
// is cut to the outgoing (own) or the incoming bubble shape; it is outgoing by default.
// A subclass makes its view in mediaView() and drops it in clearCachedMediaViews().
class MessagesMediaItem
{
public:
    explicit MessagesMediaItem(bool maskAsOutgoing = true);
    // Restores what encodeWithCoder() wrote.
    explicit MessagesMediaItem(const QVariantMap &coder);
    virtual ~MessagesMediaItem();
    MessagesMediaItem(const MessagesMediaItem &) = delete;
    MessagesMediaItem &operator=(const MessagesMediaItem &) = delete;

    bool appliesMediaViewMaskAsOutgoing() const { return m_appliesMediaViewMaskAsOutgoing; }
    // Stores the flag and drops the cached views, so the next view has the new mask.
    virtual void setAppliesMediaViewMaskAsOutgoing(bool outgoing);

    // The view to show; null when there is none (the chat then shows the placeholder).
    // The item keeps it: the chat only borrows it.
    virtual QWidget *mediaView();
    // 210 x 150 points.
    virtual QSize mediaViewDisplaySize() const;
    // A grey stand-in of the display size with the item's mask, made once.
    virtual QWidget *mediaPlaceholderView();
    // Equal items have equal hashes; the base's depends only on the mask flag.
    virtual size_t mediaHash() const { return hash(); }
    virtual size_t hash() const;
    virtual void clearCachedMediaViews();

    virtual QString description() const;
    // Keyed coding: the base writes the mask flag.
    virtual void encodeWithCoder(QVariantMap &coder) const;
    // A new item with the same content and mask flag, without views.
    virtual std::shared_ptr<MessagesMediaItem> copy() const;

    static constexpr auto kMaskCoderKey = "appliesMediaViewMaskAsOutgoing";

protected:
    // Deletes a view the item made (also when the chat still shows it).
    static void dropView(QPointer<QWidget> &view);

private:
    bool m_appliesMediaViewMaskAsOutgoing = true;
    QPointer<QWidget> m_cachedPlaceholderView;
};
