#pragma once

#include "network/KXRequest.h"

// One page (ten) of an order's chat messages older than the cursor
// ("tuOrderMessageList.tuhtml"). The cursor is in whole milliseconds since 1970.
class OrderMessageListApi final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderMessageListApi)
public:
    OrderMessageListApi(qint64 lastTimeInterval, const QString &orderId);

    QString requestUrl() const override { return QStringLiteral("tuOrderMessageList.tuhtml"); }
    KXParameters requestParameters() const override;

    qint64 theLastTimeInterval() const { return m_theLastTimeInterval; }
    QString theOrderId() const { return m_theOrderId; }

    static constexpr int kPageSize = 10;

private:
    const qint64 m_theLastTimeInterval;
    const QString m_theOrderId;
};
