#pragma once

#include "network/Marlo.h"

// One security question: its id (compared as text) and its text.
class QuestionList final : public Marlo
{
public:
    QString tableId;
    QString theName;

    MARLO_MODEL(QuestionList, Marlo, tableId, theName)
};
