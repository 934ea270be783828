/*
 * Looks up and counts the per-order chat badges held in the request's set of orders.
 */
#include "FatherBadgeModel.h"

QSharedPointer<ChildBadgeModel> FatherBadgeModel::badgeValueModelWithChildOrderId(const QString &childOrderId) const
{
    return m_theChildrenSet.find(childOrderId);
}

void FatherBadgeModel::updateChildrenBadge(const QString &childOrderId)
{
    // An order seen before gains one; a new order starts at 1; the request's own count rises
    // either way.
    if (const auto child = m_theChildrenSet.find(childOrderId)) {
        child->setTheConversationBadgeValue(child->theConversationBadgeValue() + 1);
    } else {
        auto created = QSharedPointer<ChildBadgeModel>::create(childOrderId);
        created->setTheConversationBadgeValue(1);
        m_theChildrenSet.insert(created, childOrderId);
    }
    ++m_theFatherOrderBadgeValue;
}
