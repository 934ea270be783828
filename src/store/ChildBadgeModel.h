#pragma once

#include <QHashFunctions>
#include <QString>
#include <QtGlobal>

// The counts of one order: all its notifications (takeover orders) and its chat messages.
class ChildBadgeModel final
{
public:
    explicit ChildBadgeModel(const QString &theOrderId = {})
        : m_theOrderId(theOrderId)
    {
    }

    QString theOrderId() const { return m_theOrderId; }

    // Takeover orders only; inside a request it stays 0.
    int theTotalBadgeValue() const { return m_theTotalBadgeValue; }
    void setTheTotalBadgeValue(int value) { m_theTotalBadgeValue = value; }

    int theConversationBadgeValue() const { return m_theConversationBadgeValue; }
    void setTheConversationBadgeValue(int value) { m_theConversationBadgeValue = value; }

    // Same order id (an entry without an id equals only itself).
    bool operator==(const ChildBadgeModel &other) const
    {
        return this == &other || (!m_theOrderId.isNull() && m_theOrderId == other.m_theOrderId);
    }

private:
    QString m_theOrderId;
    int m_theTotalBadgeValue = 0;
    int m_theConversationBadgeValue = 0;
};

inline size_t qHash(const ChildBadgeModel &model, size_t seed = 0)
{
    return qHash(model.theOrderId(), seed);
}
