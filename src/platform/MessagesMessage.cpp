/*
 * Builds chat messages from a sender, a date and either text or a media item, and derives a hash
 * from the sender, the time and the content.
 */
#include "MessagesMessage.h"

#include <QHash>

MessagesMessage::MessagesMessage()
    : d(std::make_shared<Data>())
{
}

MessagesMessage::MessagesMessage(const QString &senderId, const QString &senderDisplayName, const QDateTime &date,
                                 const QString &text)
    : d(std::make_shared<Data>())
{
    d->senderId = senderId;
    d->senderDisplayName = senderDisplayName;
    d->date = date;
    d->text = text;
}

MessagesMessage::MessagesMessage(const QString &senderId, const QString &senderDisplayName, const QDateTime &date,
                                 std::shared_ptr<MessagesMediaItem> media)
    : d(std::make_shared<Data>())
{
    d->senderId = senderId;
    d->senderDisplayName = senderDisplayName;
    d->date = date;
    // The text stays empty; the flag chooses the media item's hash in messageHash.
    d->isMediaMessage = true;
    d->media = std::move(media);
}

size_t MessagesMessage::messageHash() const
{
    // A media message with no item adds 0; dates count at millisecond precision, so equal times
    // within a millisecond hash the same.
    const size_t content = d->isMediaMessage ? (d->media ? d->media->mediaHash() : 0) : qHash(d->text);
    return qHash(d->senderId) ^ qHash(d->date.toMSecsSinceEpoch()) ^ content;
}
