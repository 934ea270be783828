#pragma once

#include "network/Marlo.h"

// One evaluation a member received: the writer, the time (milliseconds since 1970 as text)
// and the text.
class OrderEvaluationList final : public Marlo
{
public:
    QString headImagePath;
    QString realName;
    QString theName;
    QString loginCode;
    QString datetime;
    QString theContent;

    MARLO_MODEL(OrderEvaluationList, Marlo, headImagePath, realName, theName, loginCode, datetime, theContent)
};
