#pragma once

#include "OrderNotificationTable.h"

// The table of payout-request notifications.
class PayOrderDBHelper final : public OrderNotificationTable
{
public:
    static PayOrderDBHelper *shareInstance();

private:
    PayOrderDBHelper();
};
