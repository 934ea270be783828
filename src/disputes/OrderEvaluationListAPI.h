#pragma once

#include "network/KXRequest.h"

// One page of the evaluations other members wrote about a member. The order type is kept
// but not sent: the service pages by member only.
class OrderEvaluationListAPI final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderEvaluationListAPI)
public:
    OrderEvaluationListAPI(const QString &memberId, const QString &orderType, qint64 pageNumber, qint64 countPerPage);

    QString requestUrl() const override { return QStringLiteral("tuOrderEvaluationList.tuhtml"); }
    KXParameters requestParameters() const override;

    QString memberId() const { return m_memberId; }
    QString orderType() const { return m_orderType; }
    qint64 pageNumber() const { return m_pageNumber; }
    qint64 countPerPage() const { return m_countPerPage; }

private:
    const QString m_memberId;
    const QString m_orderType;
    const qint64 m_pageNumber;
    const qint64 m_countPerPage;
};
