#pragma once

#include "BadgeModelSet.h"
#include "FatherBadgeModel.h"
#include "MessageModel.h"

#include <QStringList>

class OrderNotificationTable;

// The unread counts of the logged-in member's payout or harvest requests: one entry per
// request, with the chat counts of its orders, kept in step with the request table.
class OrderRequestMessageManager
{
public:
    virtual ~OrderRequestMessageManager();
    OrderRequestMessageManager(const OrderRequestMessageManager &) = delete;
    OrderRequestMessageManager &operator=(const OrderRequestMessageManager &) = delete;

    void start();
    // Rebuilds the counts from the logged-in member's rows.
    void reloadData();

    // Counts the notification if it is the logged-in member's, then stores its row.
    void insertCacheMessage(const MessageModel &message);

    // The stored entry of that request, or null.
    QSharedPointer<FatherBadgeModel> badgeValueModelWithFatherOrderId(const QString &fatherOrderId) const;

    // Deletes the member's rows of that request, then drops its entry.
    void deleteMessageWithFatherOrderId(const QString &fatherOrderId);

    // Prunes the member's rows to the listed requests (all of them for an empty list), then rebuilds.
    void synchronousMessageDataWithFatherIdArray(const QStringList &fatherOrderIds);

    int theTotalMessageValue() const { return m_theTotalMessageValue; }
    void setTheTotalMessageValue(int value) { m_theTotalMessageValue = value; }

    void updateLocalCache(const MessageModel &message);
    void deleteLocalCacheMessageWithFatherOrderId(const QString &fatherOrderId);

protected:
    explicit OrderRequestMessageManager(OrderNotificationTable *table);

    QList<QSharedPointer<FatherBadgeModel>> entries() const { return m_entries.values(); }
    OrderNotificationTable *table() const { return m_table; }

private:
    OrderNotificationTable *m_table;
    BadgeModelSet<FatherBadgeModel> m_entries;
    int m_theTotalMessageValue = 0;
};
