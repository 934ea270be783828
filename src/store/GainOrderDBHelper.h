#pragma once

#include "OrderNotificationTable.h"

// The table of harvest-request notifications.
class GainOrderDBHelper final : public OrderNotificationTable
{
public:
    static GainOrderDBHelper *shareInstance();
    // The table's statements, as SQLite receives them.
    static const NotificationTableStatements &statements();

private:
    GainOrderDBHelper();
};
