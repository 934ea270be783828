#pragma once

#include "network/Marlo.h"

// One order of a harvest request as the harvester sees it: the person and payment fields
// describe the payer. harvestState is computed on every read and never mapped.
class OrderDivisionForHarvestListModel final : public Marlo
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
    int isTakingOver = 0; // non-zero when another payer took the order over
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

    quint64 harvestState() const;
    void setHarvestState(quint64) { }

    MARLO_MODEL(OrderDivisionForHarvestListModel, Marlo, tableId, headImagePath, realName, loginCode,
                phoneNumber, alipay, alipayImagePath, bankBranchName, cardNumber, bank, isTakingOver,
                reportAndComplain, isEvaluated, theState, theCount, flowNumber, memberId, personalSignature,
                recommemderName, recommemderLoginCode, recommemderPhone)
};
