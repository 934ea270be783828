#pragma once

#include "network/KXRequest.h"

// Stores one chat message of an order ("tuOrderMessageAdd.tuhtml"): a text, or else a
// photo's public address, never both. Nothing of the reply is read.
class OrderMessageAddApi final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderMessageAddApi)
public:
    OrderMessageAddApi(const QString &orderTableId, const QString &receiverId, const QString &content,
                       const QString &image, const QString &reportMemberType);

    QString requestUrl() const override { return QStringLiteral("tuOrderMessageAdd.tuhtml"); }
    KXParameters requestParameters() const override;

    QString theTableId() const { return m_theTableId; }
    QString theReceiverId() const { return m_theReceiverId; }
    QString theContent() const { return m_theContent; }
    QString theImageUrl() const { return m_theImageUrl; }
    QString reportMemberType() const { return m_reportMemberType; }

private:
    const QString m_theTableId;
    const QString m_theReceiverId;
    const QString m_theContent;
    const QString m_theImageUrl;
    const QString m_reportMemberType;
};
