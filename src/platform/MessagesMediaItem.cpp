/*
 * Base media item: it holds the mask flag and a placeholder view made on demand, and has no media
 * view of its own. Every change to the flag, clearCachedMediaViews and the destructor drop the
 * cached placeholder through dropView, so a stale one is never handed out again. Hash, coding and
 * copy all carry only the flag.
 */
#include "MessagesMediaItem.h"

#include "MessagesBubbleImageFactory.h"
#include "MessagesMediaPlaceholderView.h"

#include <QHash>
#include <QWidget>

MessagesMediaItem::MessagesMediaItem(bool maskAsOutgoing)
    : m_appliesMediaViewMaskAsOutgoing(maskAsOutgoing)
{
}

// A missing key gives true, the same as the default constructor.
MessagesMediaItem::MessagesMediaItem(const QVariantMap &coder)
    : m_appliesMediaViewMaskAsOutgoing(coder.value(QLatin1String(kMaskCoderKey), true).toBool())
{
}

MessagesMediaItem::~MessagesMediaItem()
{
    dropView(m_cachedPlaceholderView);
}

void MessagesMediaItem::setAppliesMediaViewMaskAsOutgoing(bool outgoing)
{
    m_appliesMediaViewMaskAsOutgoing = outgoing;
    dropView(m_cachedPlaceholderView);
}

QWidget *MessagesMediaItem::mediaView()
{
    return nullptr;
}

QSize MessagesMediaItem::mediaViewDisplaySize() const
{
    return QSize(210, 150);
}

QWidget *MessagesMediaItem::mediaPlaceholderView()
{
    // Made on first call, sized and masked, then reused; the QPointer makes a view deleted
    // elsewhere be rebuilt.
    if (!m_cachedPlaceholderView) {
        auto *view = new MessagesMediaPlaceholderView;
        view->resize(mediaViewDisplaySize());
        MessagesBubbleImageFactory::applyBubbleImageMaskToMediaView(view, m_appliesMediaViewMaskAsOutgoing);
        m_cachedPlaceholderView = view;
    }
    return m_cachedPlaceholderView;
}

size_t MessagesMediaItem::hash() const
{
    // Only the flag is hashed, so any two base items with the same flag hash equal.
    return qHash(m_appliesMediaViewMaskAsOutgoing);
}

void MessagesMediaItem::clearCachedMediaViews()
{
    dropView(m_cachedPlaceholderView);
}

QString MessagesMediaItem::description() const
{
    return QStringLiteral("<MessagesMediaItem: appliesMediaViewMaskAsOutgoing=%1>")
        .arg(m_appliesMediaViewMaskAsOutgoing ? QStringLiteral("YES") : QStringLiteral("NO"));
}

void MessagesMediaItem::encodeWithCoder(QVariantMap &coder) const
{
    coder.insert(QLatin1String(kMaskCoderKey), m_appliesMediaViewMaskAsOutgoing);
}

std::shared_ptr<MessagesMediaItem> MessagesMediaItem::copy() const
{
    // The copy gets only the flag; it builds its own placeholder when asked.
    return std::make_shared<MessagesMediaItem>(m_appliesMediaViewMaskAsOutgoing);
}

void MessagesMediaItem::dropView(QPointer<QWidget> &view)
{
    if (view) {
        view->hide();
        view->setParent(nullptr);
        // Hidden and unparented at once so it leaves any bubble now, with deletion deferred to the
        // event loop; the pointer is cleared in every case.
        view->deleteLater();
    }
    view = nullptr;
}
