#pragma once

#include "network/Marlo.h"

// The fields a share application and a harvest application have in common (all of them):
// one of the member's applications, the parent (father order) of the orders it is paired
// into. Time texts hold milliseconds since 1970.
class WalletListRecord : public Marlo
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

    MARLO_MODEL(WalletListRecord, Marlo, tableId, flowNumber, datetime, matchedTime, timeoutDatetime, finishedCount,
                theCount, orderStar, theState)
};
