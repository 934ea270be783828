#pragma once

#include "OrderNotificationTable.h"

// The table of notifications about taken-over orders.
class TakeOverOrderDBHelper final : public OrderNotificationTable
{
public:
    static TakeOverOrderDBHelper *shareInstance();
    // The table's statements, as SQLite receives them.
    static const NotificationTableStatements &statements();

private:
    TakeOverOrderDBHelper();
};
