#pragma once

#include "BadgeModelSet.h"
#include "ChildBadgeModel.h"
#include "MessageModel.h"

#include <QStringList>

class TakeOverOrderDBHelper;

// The unread counts of the orders the logged-in member has taken over: one entry per
// order, kept in step with the takeover table.
class TakeOverOrderMessageManager final
{
public:
    // Created on the first call, with the counts of the member logged in at that moment.
    static TakeOverOrderMessageManager *shareInstance();

    TakeOverOrderMessageManager(const TakeOverOrderMessageManager &) = delete;
    TakeOverOrderMessageManager &operator=(const TakeOverOrderMessageManager &) = delete;

    void start();
    // Rebuilds the counts from the logged-in member's rows.
    void reloadData();

    // Counts the notification if it is the logged-in member's, then stores its row.
    void insertMessage(const MessageModel &message);

    // The stored entry of that order, or null.
    QSharedPointer<ChildBadgeModel> badgeValueModelFromTheTakeOverSet(const QString &orderId) const;

    // Nothing for an empty id; otherwise drops the order's entry, then deletes its rows.
    void deleteMessageWithFatherOrderId(const QString &orderId);

    // Prunes the member's rows to the listed orders (all of them for an empty list), then rebuilds.
    void synchronousMessageDataWithFatherIdArray(const QStringList &orderIds);

    int theTotalMessageValue() const { return m_theTotalMessageValue; }
    void setTheTotalMessageValue(int value) { m_theTotalMessageValue = value; }

    QList<QSharedPointer<ChildBadgeModel>> theTakeOverOrderSet() const { return m_theTakeOverOrderSet.values(); }
    TakeOverOrderDBHelper *theDBHelper() const { return m_theDBHelper; }

    void updateLocalCacheWithModel(const MessageModel &message);
    void updateTheTakeOverGroupBadgeArrayWithModel(const MessageModel &message);
    void deleteLocalCacheWithFatherOrderId(const QString &orderId);
    void deleteTheTakeOverBadgeArrayWithFatherOrderId(const QString &orderId);

private:
    TakeOverOrderMessageManager();
    void initialize();

    BadgeModelSet<ChildBadgeModel> m_theTakeOverOrderSet;
    TakeOverOrderDBHelper *m_theDBHelper = nullptr;
    int m_theTotalMessageValue = 0;
};
