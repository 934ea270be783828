#pragma once

#include "NotificationTable.h"

// A table of order notifications (payout, harvest or takeover), cleared by order id.
class OrderNotificationTable : public NotificationTable
{
public:
    // Deletes the member's rows of that id; nothing unless both texts are non-empty.
    void deleteMessageWithFatherOrderId(const QString &fatherOrderId, const QString &memberId) const;

    // Deletes the member's rows whose id is not in `ids` (each compared as text), or all
    // the member's rows when `ids` is empty; nothing without a member id.
    void synchronousMessageWithFatherOrderIdArray(const QStringList &ids, const QString &memberId) const;

protected:
    using NotificationTable::NotificationTable;
};
