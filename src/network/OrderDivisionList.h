#pragma once

#include "network/Marlo.h"

// An order as the free market, the takeover list and the record lists show it; the person
// fields describe the order's other member. payState is computed on every read and never
// mapped. Time texts hold milliseconds since 1970.
class OrderDivisionList final : public Marlo
{
public:
    QString tableId;
    QString flowNumber;
    double theCount = 0;
    QString headImagePath;
    QString realName;
    QString theName;
    QString loginCode;
    QString phoneNumber;
    QString alipay;
    QString bank;
    QString bankBranchName;
    QString cardNumber;
    int takingOverState = 0; // 1: the member has taken the order over
    QString createDatetime;
    QString timeoutDatetime;
    QString finishDatetime;
    int reportAndComplain = 0;
    int theState = 0;
    QString personalSignature;

    quint64 payState() const;
    void setPayState(quint64) { }

    MARLO_MODEL(OrderDivisionList, Marlo, tableId, flowNumber, theCount, headImagePath, realName, theName,
                loginCode, phoneNumber, alipay, bank, bankBranchName, cardNumber, takingOverState,
                createDatetime, timeoutDatetime, finishDatetime, reportAndComplain, theState, personalSignature)
};
