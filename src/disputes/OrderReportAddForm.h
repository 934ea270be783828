#pragma once

#include <QString>

// What a report sends: the order, the reporting side, the reported member, the reason, the
// explanation, the evidence addresses and the safe password's digest.
struct OrderReportAddForm
{
    QString orderId;
    QString reportType;
    QString memberId;
    QString reportReason;
    QString reportExplain;
    QString imagesPath;
    QString safePassword;
};
