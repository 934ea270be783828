#pragma once

#include "OrderNotificationTable.h"

// The table of harvest-request notifications.
class GainOrderDBHelper final : public OrderNotificationTable
{
public:
    static GainOrderDBHelper *shareInstance();

private:
    GainOrderDBHelper();
};
