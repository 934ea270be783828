#pragma once

#include "OrderNotificationTable.h"

// The table of notifications about taken-over orders.
class TakeOverOrderDBHelper final : public OrderNotificationTable
{
public:
    static TakeOverOrderDBHelper *shareInstance();

private:
    TakeOverOrderDBHelper();
};
