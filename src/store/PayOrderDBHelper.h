#pragma once

#include "OrderNotificationTable.h"

// The table of payout-request notifications.
class PayOrderDBHelper final : public OrderNotificationTable
{
public:
    static PayOrderDBHelper *shareInstance();
    // The table's statements, as SQLite receives them.
    static const NotificationTableStatements &statements();

private:
    PayOrderDBHelper();
};
