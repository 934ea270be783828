#pragma once

#include "MessagesMediaItem.h"

#include <QDateTime>
#include <QSize>
#include <QString>

#include <memory>

// One chat message: who sent it, when, and either a text or a media item. Copies are
// cheap and share the message's data (and its media item).
class MessagesMessage
{
public:
    MessagesMessage();
    // A text message.
    MessagesMessage(const QString &senderId, const QString &senderDisplayName, const QDateTime &date,
                    const QString &text);
    // A media message.
    MessagesMessage(const QString &senderId, const QString &senderDisplayName, const QDateTime &date,
                    std::shared_ptr<MessagesMediaItem> media);

    const QString &senderId() const { return d->senderId; }
    const QString &senderDisplayName() const { return d->senderDisplayName; }
    const QDateTime &date() const { return d->date; }
    bool isMediaMessage() const { return d->isMediaMessage; }
    const QString &text() const { return d->text; }
    MessagesMediaItem *media() const { return d->media.get(); }
    std::shared_ptr<MessagesMediaItem> sharedMedia() const { return d->media; }

    size_t messageHash() const;

    // The message screen keeps the bubble size it measured here, valid for one layout
    // generation (width, font), so a long chat is not measured again on every reload.
    QSize cachedBubbleSize(quint64 generation) const
    {
        return d->layoutGeneration == generation ? d->bubbleSize : QSize();
    }
    void setCachedBubbleSize(quint64 generation, const QSize &size) const
    {
        d->layoutGeneration = generation;
        d->bubbleSize = size;
    }

private:
    struct Data
    {
        QString senderId;
        QString senderDisplayName;
        QDateTime date;
        bool isMediaMessage = false;
        QString text;
        std::shared_ptr<MessagesMediaItem> media;
        quint64 layoutGeneration = 0;
        QSize bubbleSize;
    };
    std::shared_ptr<Data> d;
};

// One shared pointer: moved in memory as it is, so long chats grow at the front cheaply.
Q_DECLARE_TYPEINFO(MessagesMessage, Q_RELOCATABLE_TYPE);
