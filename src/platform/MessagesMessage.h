#pragma once

#include "MessagesMediaItem.h"

#include <QDateTime>
#include <QString>

#include <memory>

// One chat message: who sent it, when, and either a text or a media item. Copies share
// the media item.
class MessagesMessage
{
public:
    MessagesMessage() = default;
    // A text message.
    MessagesMessage(const QString &senderId, const QString &senderDisplayName, const QDateTime &date,
                    const QString &text);
    // A media message.
    MessagesMessage(const QString &senderId, const QString &senderDisplayName, const QDateTime &date,
                    std::shared_ptr<MessagesMediaItem> media);

    QString senderId() const { return m_senderId; }
    QString senderDisplayName() const { return m_senderDisplayName; }
    QDateTime date() const { return m_date; }
    bool isMediaMessage() const { return m_isMediaMessage; }
    QString text() const { return m_text; }
    MessagesMediaItem *media() const { return m_media.get(); }
    std::shared_ptr<MessagesMediaItem> sharedMedia() const { return m_media; }

    size_t messageHash() const;

private:
    QString m_senderId;
    QString m_senderDisplayName;
    QDateTime m_date;
    bool m_isMediaMessage = false;
    QString m_text;
    std::shared_ptr<MessagesMediaItem> m_media;
};
