/*
 * Keeps an in-memory badge tally per request, built from the table's rows for the logged-in member
 * and adjusted as notifications are inserted or deleted. Chat rows count on their child order
 * within the request's entry, and other rows count on the request itself. A deletion goes to the
 * table first and then to the tally, while a prune rebuilds the tally from what the table keeps.
 */
#include "OrderRequestMessageManager.h"

#include "BadgeRefresh.h"
#include "LoggedInMember.h"
#include "OrderNotificationTable.h"

OrderRequestMessageManager::OrderRequestMessageManager(OrderNotificationTable *table)
    : m_table(table)
{
    // Hands reloadData to BadgeRefresh for this table, so the tally can be rebuilt from the table
    // later.
    BadgeRefresh::recountAfterHeldBackWrites(table, [this] { reloadData(); }, BadgeRefresh::kPayAndGain);
}

OrderRequestMessageManager::~OrderRequestMessageManager() = default;

void OrderRequestMessageManager::start()
{
    reloadData();
}

void OrderRequestMessageManager::reloadData()
{
    // Cleared before the member check, so after a logout the tally is empty rather than stale.
    m_entries.clear();
    m_theTotalMessageValue = 0;
    const QString memberId = LoggedInMember::memberId();
    if (memberId.isEmpty())
        return;
    const QList<MessageModel> rows = m_table->queryAllMessagesWithMemberId(memberId);
    for (const MessageModel &row : rows)
        updateLocalCache(row);
}

void OrderRequestMessageManager::insertCacheMessage(const MessageModel &message)
{
    // Another member's notification is kept for them, never shown on this member's badges.
    if (LoggedInMember::owns(message.theMemberId()))
        updateLocalCache(message);
    // The row is written whatever its member; insertMessage itself skips a row without a member
    // id.
    m_table->insertMessage(message);
}

QSharedPointer<FatherBadgeModel>
OrderRequestMessageManager::badgeValueModelWithFatherOrderId(const QString &fatherOrderId) const
{
    return m_entries.find(fatherOrderId);
}

void OrderRequestMessageManager::deleteMessageWithFatherOrderId(const QString &fatherOrderId)
{
    m_table->deleteMessageWithFatherOrderId(fatherOrderId, LoggedInMember::memberId());
    deleteLocalCacheMessageWithFatherOrderId(fatherOrderId);
}

void OrderRequestMessageManager::synchronousMessageDataWithFatherIdArray(const QStringList &fatherOrderIds)
{
    m_table->synchronousMessageWithFatherOrderIdArray(fatherOrderIds, LoggedInMember::memberId());
    // Rebuilding, rather than adjusting, keeps the tally equal to whatever rows the prune left.
    reloadData();
}

void OrderRequestMessageManager::updateLocalCache(const MessageModel &message)
{
    // Chat messages also count on their order, so the detail list can mark its chat button.
    constexpr int kChatMessage = 3;
    // Entries are keyed by father order id; the first row of a request creates its entry.
    QSharedPointer<FatherBadgeModel> entry = m_entries.find(message.theFatherOrderId());
    if (!entry) {
        entry = QSharedPointer<FatherBadgeModel>::create(message.theFatherOrderId());
        m_entries.insert(entry, message.theFatherOrderId());
    }
    if (message.theMessageType() == kChatMessage)
        entry->updateChildrenBadge(message.theChildOrderId());
    else
        entry->setTheFatherOrderBadgeValue(entry->theFatherOrderBadgeValue() + 1);
    // Every row adds one to the total, chat or not: a request with two chat rows and one other row
    // adds 3.
    ++m_theTotalMessageValue;
}

void OrderRequestMessageManager::deleteLocalCacheMessageWithFatherOrderId(const QString &fatherOrderId)
{
    if (const auto entry = m_entries.take(fatherOrderId))
        m_theTotalMessageValue -= entry->theFatherOrderBadgeValue();
}
