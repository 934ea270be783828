#pragma once

#include "BadgeModelSet.h"
#include "ChildBadgeModel.h"

// The counts of one payout or harvest request: every notification about it, and the
// chat messages of each order inside it.
class FatherBadgeModel final
{
public:
    explicit FatherBadgeModel(const QString &theFatherOrderId = {})
        : m_theFatherOrderId(theFatherOrderId)
    {
    }

    QString theFatherOrderId() const { return m_theFatherOrderId; }

    int theFatherOrderBadgeValue() const { return m_theFatherOrderBadgeValue; }
    void setTheFatherOrderBadgeValue(int value) { m_theFatherOrderBadgeValue = value; }

    // One entry per order of the request that has had a chat message.
    QList<QSharedPointer<ChildBadgeModel>> theChildrenSet() const { return m_theChildrenSet.values(); }

    QSharedPointer<ChildBadgeModel> badgeValueModelWithChildOrderId(const QString &childOrderId) const;

    // Counts one chat message of that order, on the order and on the request.
    void updateChildrenBadge(const QString &childOrderId);

    bool operator==(const FatherBadgeModel &other) const
    {
        return this == &other || (!m_theFatherOrderId.isNull() && m_theFatherOrderId == other.m_theFatherOrderId);
    }

private:
    QString m_theFatherOrderId;
    int m_theFatherOrderBadgeValue = 0;
    BadgeModelSet<ChildBadgeModel> m_theChildrenSet;
};

inline size_t qHash(const FatherBadgeModel &model, size_t seed = 0)
{
    return qHash(model.theFatherOrderId(), seed);
}
