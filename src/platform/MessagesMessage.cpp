#include "MessagesMessage.h"

#include <QHash>

MessagesMessage::MessagesMessage(const QString &senderId, const QString &senderDisplayName, const QDateTime &date,
                                 const QString &text)
    : m_senderId(senderId)
    , m_senderDisplayName(senderDisplayName)
    , m_date(date)
    , m_text(text)
{
}

MessagesMessage::MessagesMessage(const QString &senderId, const QString &senderDisplayName, const QDateTime &date,
                                 std::shared_ptr<MessagesMediaItem> media)
    : m_senderId(senderId)
    , m_senderDisplayName(senderDisplayName)
    , m_date(date)
    , m_isMediaMessage(true)
    , m_media(std::move(media))
{
}

size_t MessagesMessage::messageHash() const
{
    const size_t content = m_isMediaMessage ? (m_media ? m_media->mediaHash() : 0) : qHash(m_text);
    return qHash(m_senderId) ^ qHash(m_date.toMSecsSinceEpoch()) ^ content;
}
