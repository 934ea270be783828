#pragma once

#include <QString>

// What an appeal sends: the order, the reporting member, the appeal, the evidence addresses
// and the safe password's digest. The appeal screen leaves complainReason empty.
struct OrderComplainAddForm
{
    QString orderId;
    QString memberId;
    QString complainReason;
    QString complainExplain;
    QString imagesPath;
    QString safePassword;
};
