#pragma once

#include "network/Marlo.h"

// What every wallet booking carries, whichever wallet it belongs to. Times are texts of
// milliseconds since 1970; the amount is the server's own text, shown as it comes.
class WalletFlowItem : public Marlo
{
public:
    QString theCount;
    QString theType; // the booking's type code
    QString orderDivisionFlowNumber;
    QString realName;
    QString theName;
    QString loginCode;
    QString datetime;
    QString imagePath; // server path of the row's icon
    QString theDescription;

    MARLO_MODEL(WalletFlowItem, Marlo, theCount, theType, orderDivisionFlowNumber, realName, theName, loginCode,
                datetime, imagePath, theDescription)
};
