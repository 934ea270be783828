#pragma once

#include "network/Marlo.h"

// One order of a payout request as the payer sees it: the person and payment fields
// describe the harvester, whom the payer must pay. payState is computed on every read
// and never mapped.
class OrderDivisionForPayoutListModel final : public Marlo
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

    quint64 payState() const;
    void setPayState(quint64) { }

    MARLO_MODEL(OrderDivisionForPayoutListModel, Marlo, tableId, headImagePath, realName, loginCode,
                phoneNumber, alipay, alipayImagePath, bankBranchName, cardNumber, bank, reportAndComplain,
                isEvaluated, theState, theCount, flowNumber, memberId, personalSignature, recommemderName,
                recommemderLoginCode, recommemderPhone)
};
