#pragma once

#include "network/Marlo.h"

// One of the member's harvest applications: the parent (father order) of the orders it is paired into.
// Time texts hold milliseconds since 1970.
class WalletHarvestList final : public Marlo
{
public:
    QString tableId;         // the application id; the father-order id of its notifications
    QString flowNumber;
    QString datetime;        // when the member applied
    QString matchedTime;     // when it was paired into orders
    QString timeoutDatetime; // deadline of the running application
    double finishedCount = 0;
    double theCount = 0;
    QString orderStar;       // credit star grade of a completed share application, as text
    int theState = 0;        // 3 in progress, 4 completed, anything else queued

    MARLO_MODEL(WalletHarvestList, Marlo, tableId, flowNumber, datetime, matchedTime, timeoutDatetime, finishedCount,
                theCount, orderStar, theState)
};
