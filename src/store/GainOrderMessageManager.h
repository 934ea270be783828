#pragma once

#include "OrderRequestMessageManager.h"

class GainOrderDBHelper;

// The unread counts of the logged-in member's harvest requests.
class GainOrderMessageManager final : public OrderRequestMessageManager
{
public:
    // Created on the first call, with the counts of the member logged in at that moment.
    static GainOrderMessageManager *shareInstance();

    QList<QSharedPointer<FatherBadgeModel>> theGainBadgeFatherOrderSet() const { return entries(); }
    GainOrderDBHelper *theGainOrderDBHelper() const;

private:
    GainOrderMessageManager();
};
