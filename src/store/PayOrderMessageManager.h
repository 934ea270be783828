#pragma once

#include "OrderRequestMessageManager.h"

class PayOrderDBHelper;

// The unread counts of the logged-in member's payout requests.
class PayOrderMessageManager final : public OrderRequestMessageManager
{
public:
    // Created on the first call, with the counts of the member logged in at that moment.
    static PayOrderMessageManager *shareInstance();

    QList<QSharedPointer<FatherBadgeModel>> thePayBadgeFatherOrderSet() const { return entries(); }
    PayOrderDBHelper *thePayOrderDBHelper() const;

private:
    PayOrderMessageManager();
};
