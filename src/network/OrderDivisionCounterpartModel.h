#pragma once

#include "network/Marlo.h"

// What the payout and harvest views of one order share: the order's fields and the person
// and payment fields of the member on the other side of it.
class OrderDivisionCounterpartModel : public Marlo
{
public:
    QString tableId; // the order id
    QString headImagePath;
    QString realName;
    QString loginCode;
    QString phoneNumber;
    QString alipay;
    QString alipayImagePath;
    QString bankBranchName;
    QString cardNumber;
    QString bank;
    int reportAndComplain = 0;
    int isEvaluated = 0;
    int theState = 0;
    double theCount = 0;
    QString flowNumber;
    QString memberId;
    QString personalSignature;
    QString recommemderName;
    QString recommemderLoginCode;
    QString recommemderPhone;

    MARLO_MODEL(OrderDivisionCounterpartModel, Marlo, tableId, headImagePath, realName, loginCode, phoneNumber,
                alipay, alipayImagePath, bankBranchName, cardNumber, bank, reportAndComplain, isEvaluated,
                theState, theCount, flowNumber, memberId, personalSignature, recommemderName,
                recommemderLoginCode, recommemderPhone)
};
