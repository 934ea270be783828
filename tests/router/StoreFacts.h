/*
 * Flattens everything a payload can leave behind into one sorted QStringList. Message rows are
 * read per member from the four database helpers. Badge counters are read from the four
 * message-manager singletons, and the two archive tags from ArchiveControllerHelper. A test builds
 * its expected list with sorted() and compares it with collect(), so the whole outcome is checked
 * at once.
 */
#pragma once

#include "shell/ArchiveControllerHelper.h"

#include "store/GainOrderDBHelper.h"
#include "store/GainOrderMessageManager.h"
#include "store/HomeMessageDBHelper.h"
#include "store/HomeMessageManager.h"
#include "store/PayOrderDBHelper.h"
#include "store/PayOrderMessageManager.h"
#include "store/TakeOverOrderDBHelper.h"
#include "store/TakeOverOrderMessageManager.h"

#include <QStringList>

// Everything a payload can leave behind in the store, the badge counters and the
// archive flags, as a sorted list of facts ("pay row 6 301 9001", "pay total 1", ...),
// so a test compares the whole outcome and notices stray effects too.
namespace StoreFacts {

// An empty or null order id becomes "-", so a row without a father order still yields a full fact,
// e.g. "takeover row 3 -", instead of a trailing blank.
inline QString id(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

// Zero counters are left out, so an untouched store collects to an empty list and a test names
// only the counters a payload changed; a value of 0 adds nothing, a value of 1 adds "pay total 1".
inline void addCount(QStringList &facts, const QString &what, int value)
{
    if (value != 0)
        facts << QStringLiteral("%1 %2").arg(what).arg(value);
}

// Sums the conversation badges one level down, over the children of each father-order entry; it is
// a template so the pay and gain sets, which are different types, share it.
template<class Entries>
int chatCount(const Entries &entries)
{
    int sum = 0;
    for (const auto &entry : entries)
        for (const auto &child : entry->theChildrenSet())
            sum += child->theConversationBadgeValue();
    return sum;
}

// Only the row queries take memberId; the manager counters and archive tags are read whole, so
// they also hold whatever another member's payload left.
inline QStringList collect(const QString &memberId)
{
    QStringList facts;
    // Pay and gain rows carry both the father and the child order id, while takeover and home rows
    // below carry only the child id.
    for (const MessageModel &row : PayOrderDBHelper::shareInstance()->queryAllMessagesWithMemberId(memberId))
        facts << QStringLiteral("pay row %1 %2 %3").arg(row.theMessageType()).arg(id(row.theFatherOrderId()), id(row.theChildOrderId()));
    for (const MessageModel &row : GainOrderDBHelper::shareInstance()->queryAllMessagesWithMemberId(memberId))
        facts << QStringLiteral("gain row %1 %2 %3").arg(row.theMessageType()).arg(id(row.theFatherOrderId()), id(row.theChildOrderId()));
    for (const MessageModel &row : TakeOverOrderDBHelper::shareInstance()->queryAllMessagesWithMemberId(memberId))
        facts << QStringLiteral("takeover row %1 %2").arg(row.theMessageType()).arg(id(row.theChildOrderId()));
    for (const MessageModel &row : HomeMessageDBHelper::shareInstance()->queryAllMessagesWithMemberId(memberId))
        facts << QStringLiteral("home row %1 %2").arg(row.theMessageType()).arg(id(row.theChildOrderId()));

    PayOrderMessageManager *pay = PayOrderMessageManager::shareInstance();
    addCount(facts, QStringLiteral("pay total"), pay->theTotalMessageValue());
    addCount(facts, QStringLiteral("pay chat"), chatCount(pay->thePayBadgeFatherOrderSet()));
    GainOrderMessageManager *gain = GainOrderMessageManager::shareInstance();
    addCount(facts, QStringLiteral("gain total"), gain->theTotalMessageValue());
    addCount(facts, QStringLiteral("gain chat"), chatCount(gain->theGainBadgeFatherOrderSet()));
    TakeOverOrderMessageManager *takeOver = TakeOverOrderMessageManager::shareInstance();
    addCount(facts, QStringLiteral("takeover total"), takeOver->theTotalMessageValue());
    int takeOverChat = 0;
    // Takeover entries hold their badge directly, not in children, so chatCount does not fit them
    // and they are summed here.
    for (const auto &entry : takeOver->theTakeOverOrderSet())
        takeOverChat += entry->theConversationBadgeValue();
    addCount(facts, QStringLiteral("takeover chat"), takeOverChat);
    HomeMessageManager *home = HomeMessageManager::shareInstance();
    addCount(facts, QStringLiteral("home honor"), home->theHonorBadge());
    addCount(facts, QStringLiteral("home news"), home->theNewsBadge());
    addCount(facts, QStringLiteral("home luck"), home->theLuckBadge());
    addCount(facts, QStringLiteral("home market"), home->theMarketBadge());
    addCount(facts, QStringLiteral("home service"), home->theServiceBadge());

    if (ArchiveControllerHelper::isHaveArchiveMessageTag())
        facts << QStringLiteral("archive flag");
    if (ArchiveControllerHelper::isHaveEvaluationMessageTag())
        facts << QStringLiteral("evaluation flag");
    // Sorting makes the result independent of query order and row order, so only the set of facts
    // matters when comparing.
    facts.sort();
    return facts;
}

// Takes the list by value and sorts the copy, so expected facts can be written in any order and
// still compare equal to collect().
inline QStringList sorted(QStringList facts)
{
    facts.sort();
    return facts;
}

} // namespace StoreFacts
