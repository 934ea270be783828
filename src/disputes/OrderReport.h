#pragma once

#include "network/Marlo.h"

// The report an appeal answers: the reporting person, the reason and the explanation.
class OrderReport final : public Marlo
{
public:
    QString headImagePath;
    QString realName;
    QString theName;
    QString phoneNumber;
    QString loginCode;
    QString theReason;
    QString theContent;

    MARLO_MODEL(OrderReport, Marlo, headImagePath, realName, theName, phoneNumber, loginCode, theReason,
                theContent)
};
