#pragma once

#include <QString>

// One stored order or home notification. A plain value: rows read back carry only
// the type and the ids of their table.
class MessageModel final
{
public:
    QString theMemberId() const { return m_theMemberId; }
    void setTheMemberId(const QString &value) { m_theMemberId = value; }

    int theMessageType() const { return m_theMessageType; }
    void setTheMessageType(int value) { m_theMessageType = value; }

    QString theFatherOrderId() const { return m_theFatherOrderId; }
    void setTheFatherOrderId(const QString &value) { m_theFatherOrderId = value; }

    QString theChildOrderId() const { return m_theChildOrderId; }
    void setTheChildOrderId(const QString &value) { m_theChildOrderId = value; }

private:
    QString m_theMemberId;
    int m_theMessageType = 0;
    QString m_theFatherOrderId;
    QString m_theChildOrderId;
};
