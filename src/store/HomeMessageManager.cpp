/*
 * Keeps five home badge counters in step with the home table. start() zeros them and replays the
 * logged-in member's rows through updateLocalCacheWithModel, which finds a counter by push type in
 * kKinds. Inserts are counted at once, and a deletion clears its kind's counter before deleting
 * its rows. A recount is also registered with BadgeRefresh, so writes a lock held back are counted
 * once stored.
 */
#include "HomeMessageManager.h"

#include "BadgeRefresh.h"
#include "HomeMessageDBHelper.h"
#include "LoggedInMember.h"

// Each kind with the push type of its rows, in the order a notification's type is matched.
const HomeMessageManager::Kind HomeMessageManager::kKinds[5] = {
    {HomeMessageTypeHonor, 5, &HomeMessageManager::m_theHonorBadge},
    {HomeMessageTypeNews, 12, &HomeMessageManager::m_theNewsBadge},
    {HomeMessageTypeLuck, 14, &HomeMessageManager::m_theLuckBadge},
    {HomeMessageTypeMarket, 15, &HomeMessageManager::m_theMarketBadge},
    {HomeMessageTypeService, 13, &HomeMessageManager::m_theServiceBadge},
};

HomeMessageManager::HomeMessageManager()
{
    initialize();
}

HomeMessageManager *HomeMessageManager::shareInstance()
{
    static HomeMessageManager instance;
    return &instance;
}

void HomeMessageManager::initialize()
{
    // Registered before the first count; start() rebuilds from zero, so a recount never adds to
    // old values.
    BadgeRefresh::recountAfterHeldBackWrites(theDBHelper(), [this] { start(); }, BadgeRefresh::kHome);
    start();
}

HomeMessageDBHelper *HomeMessageManager::theDBHelper()
{
    if (!m_theDBHelper)
        m_theDBHelper = HomeMessageDBHelper::shareInstance();
    return m_theDBHelper;
}

void HomeMessageManager::start()
{
    // Pointers to members let one loop clear every counter.
    for (const Kind &kind : kKinds)
        this->*kind.counter = 0;
    const QString memberId = LoggedInMember::memberId();
    // With no member logged in the counters stay at zero.
    if (memberId.isEmpty())
        return;
    const QList<MessageModel> rows = theDBHelper()->queryAllMessagesWithMemberId(memberId);
    for (const MessageModel &row : rows)
        updateLocalCacheWithModel(row);
}

void HomeMessageManager::insertMessage(const MessageModel &message)
{
    theDBHelper()->insertMessage(message);
    // Another member's notification is kept for them, never shown on this member's badges.
    if (LoggedInMember::owns(message.theMemberId()))
        updateLocalCacheWithModel(message);
}

void HomeMessageManager::updateLocalCacheWithModel(const MessageModel &message)
{
    for (const Kind &kind : kKinds) {
        // Matched by push type: a row of type 12 adds one to m_theNewsBadge; types outside kKinds
        // are ignored.
        if (kind.pushType == message.theMessageType()) {
            ++(this->*kind.counter);
            return;
        }
    }
}

void HomeMessageManager::deleteMessageWithHomeMessageType(int homeMessageType)
{
    int pushType = 0;
    // HomeMessageTypeLuck (2) clears m_theLuckBadge and deletes the member's rows of push type 14.
    for (const Kind &kind : kKinds) {
        if (kind.homeMessageType == homeMessageType) {
            this->*kind.counter = 0;
            pushType = kind.pushType;
            break;
        }
    }
    theDBHelper()->deleteMessageWithAssociatedType(pushType, LoggedInMember::memberId());
}
