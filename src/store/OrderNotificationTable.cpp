/*
 * Adds argument checks in front of the shared delete and prune helpers. A delete needs both ids,
 * while a prune needs only the member id, since an empty list means delete everything.
 */
#include "OrderNotificationTable.h"

void OrderNotificationTable::deleteMessageWithFatherOrderId(const QString &fatherOrderId,
                                                            const QString &memberId) const
{
    if (fatherOrderId.isEmpty() || memberId.isEmpty())
        return;
    deleteRowsWithId(fatherOrderId, memberId);
}

void OrderNotificationTable::synchronousMessageWithFatherOrderIdArray(const QStringList &ids,
                                                                      const QString &memberId) const
{
    if (memberId.isEmpty())
        return;
    pruneRowsToIds(ids, memberId);
}
