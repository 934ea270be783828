#pragma once

#include "network/Marlo.h"

// An order whose paying side the member has taken over, as its detail reply gives it. The
// person and payment fields describe the receiver, whom the member now pays. Time texts
// hold milliseconds since 1970. payState is computed on every read and is never mapped.
class OrderDivisionForTakingOverDetail final : public Marlo
{
public:
    QString tableId; // the order id
    QString flowNumber;
    QString headImagePath;
    QString realName;
    QString theName;
    QString loginCode;
    QString phoneNumber;
    QString alipay;
    QString alipayImagePath;
    QString bank;
    QString bankBranchName;
    QString cardNumber;
    int reportAndComplain = 0;
    int isEvaluated = 0;
    int theState = 0;
    double theCount = 0;
    QString memberId; // the receiver: the other party of chat, report and appeal
    QString applyDatetime;
    QString createDatetime;
    QString timeoutDatetime;
    QString personalSignature;
    QString recommemderName;
    QString recommemderLoginCode;
    QString recommemderPhone;

    // The display state 1 to 9, by the rule every order record shares.
    quint64 payState() const;

    MARLO_MODEL(OrderDivisionForTakingOverDetail, Marlo, tableId, flowNumber, headImagePath, realName, theName,
                loginCode, phoneNumber, alipay, alipayImagePath, bank, bankBranchName, cardNumber,
                reportAndComplain, isEvaluated, theState, theCount, memberId, applyDatetime, createDatetime,
                timeoutDatetime, personalSignature, recommemderName, recommemderLoginCode, recommemderPhone)
};
