/*
 * Keeps per-order unread counts and their running total in memory, built from the takeover table
 * rows of the logged-in member. Each row adds one to its order's entry in m_theTakeOverOrderSet
 * and one to m_theTotalMessageValue. Deleting an order takes its whole count back off the total.
 * reloadData rebuilds everything from the table and runs at construction, on start, after a sync
 * and from BadgeRefresh. Writes go to the cache first and to the table second.
 */
#include "TakeOverOrderMessageManager.h"

#include "BadgeRefresh.h"
#include "LoggedInMember.h"
#include "TakeOverOrderDBHelper.h"

TakeOverOrderMessageManager::TakeOverOrderMessageManager()
{
    initialize();
}

TakeOverOrderMessageManager *TakeOverOrderMessageManager::shareInstance()
{
    static TakeOverOrderMessageManager instance;
    return &instance;
}

void TakeOverOrderMessageManager::initialize()
{
    m_theDBHelper = TakeOverOrderDBHelper::shareInstance();
    // Hands BadgeRefresh the table and a reload of these counts under kTakeOver; the load on the
    // next line fills the counts at once.
    BadgeRefresh::recountAfterHeldBackWrites(m_theDBHelper, [this] { reloadData(); }, BadgeRefresh::kTakeOver);
    reloadData();
}

void TakeOverOrderMessageManager::start()
{
    reloadData();
}

void TakeOverOrderMessageManager::reloadData()
{
    // Cleared before the member check, so with no one logged in the counts stay empty rather than
    // keeping the last member's.
    m_theTakeOverOrderSet.clear();
    m_theTotalMessageValue = 0;
    const QString memberId = LoggedInMember::memberId();
    if (memberId.isEmpty())
        return;
    const QList<MessageModel> rows = m_theDBHelper->queryAllMessagesWithMemberId(memberId);
    for (const MessageModel &row : rows)
        updateLocalCacheWithModel(row);
}

void TakeOverOrderMessageManager::insertMessage(const MessageModel &message)
{
    // Another member's notification is kept for them, never shown on this member's badges.
    if (LoggedInMember::owns(message.theMemberId()))
        updateLocalCacheWithModel(message);
    // The row is stored even when it belongs to another member; only the in-memory counts skip it.
    m_theDBHelper->insertMessage(message);
}

QSharedPointer<ChildBadgeModel> TakeOverOrderMessageManager::badgeValueModelFromTheTakeOverSet(const QString &orderId) const
{
    return m_theTakeOverOrderSet.find(orderId);
}

void TakeOverOrderMessageManager::deleteMessageWithFatherOrderId(const QString &orderId)
{
    if (orderId.isEmpty())
        return;
    deleteLocalCacheWithFatherOrderId(orderId);
    // The entry's count leaves the total first; the table rows go after it, limited to the current
    // member.
    m_theDBHelper->deleteMessageWithFatherOrderId(orderId, LoggedInMember::memberId());
}

void TakeOverOrderMessageManager::synchronousMessageDataWithFatherIdArray(const QStringList &orderIds)
{
    m_theDBHelper->synchronousMessageWithFatherOrderIdArray(orderIds, LoggedInMember::memberId());
    reloadData();
}

void TakeOverOrderMessageManager::updateLocalCacheWithModel(const MessageModel &message)
{
    updateTheTakeOverGroupBadgeArrayWithModel(message);
}

void TakeOverOrderMessageManager::updateTheTakeOverGroupBadgeArrayWithModel(const MessageModel &message)
{
    // Entries are keyed by the message's child order id; an order with no entry yet gets a new one
    // with zero counts before counting.
    constexpr int kChatMessage = 9;
    const QString orderId = message.theChildOrderId();
    QSharedPointer<ChildBadgeModel> entry = m_theTakeOverOrderSet.find(orderId);
    if (!entry) {
        entry = QSharedPointer<ChildBadgeModel>::create(orderId);
        m_theTakeOverOrderSet.insert(entry, orderId);
    }
    // Only type kChatMessage also raises the conversation count; every type raises the order's
    // total and the overall total, so one chat row gives 1 and 1, and any other row gives 0 and 1.
    if (message.theMessageType() == kChatMessage)
        entry->setTheConversationBadgeValue(entry->theConversationBadgeValue() + 1);
    entry->setTheTotalBadgeValue(entry->theTotalBadgeValue() + 1);
    ++m_theTotalMessageValue;
}

void TakeOverOrderMessageManager::deleteLocalCacheWithFatherOrderId(const QString &orderId)
{
    deleteTheTakeOverBadgeArrayWithFatherOrderId(orderId);
}

void TakeOverOrderMessageManager::deleteTheTakeOverBadgeArrayWithFatherOrderId(const QString &orderId)
{
    // take removes the entry, so a second delete of the same order finds nothing and leaves the
    // total alone.
    if (const auto entry = m_theTakeOverOrderSet.take(orderId))
        m_theTotalMessageValue -= entry->theTotalBadgeValue();
}
