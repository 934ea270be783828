#pragma once

#include "network/KXRequest.h"

// Evaluates the other member of an order. reportMemberType is the evaluating member's own
// side: "harvestMember" for the order type "harvest", "payoutMember" otherwise.
class OrderEvaluationAddAPI final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderEvaluationAddAPI)
public:
    OrderEvaluationAddAPI(const QString &orderId, const QString &orderType, const QString &memberId,
                          const QString &content);

    QString requestUrl() const override { return QStringLiteral("tuOrderEvaluationAdd.tuhtml"); }
    KXParameters requestParameters() const override;

    QString orderId() const { return m_orderId; }
    QString orderType() const { return m_orderType; }
    QString memberId() const { return m_memberId; }
    QString content() const { return m_content; }
    QString reportMemberType() const { return m_reportMemberType; }

private:
    const QString m_orderId;
    const QString m_orderType;
    const QString m_memberId;
    const QString m_content;
    const QString m_reportMemberType;
};
