#pragma once

#include "network/Marlo.h"

// A member's three saved security questions (ids as texts) and their answers.
class SaveQuestion final : public Marlo
{
public:
    QString questionOne;
    QString questionTwo;
    QString questionThree;
    QString questionOneIndex;
    QString questionTwoIndex;
    QString questionThreeIndex;
    QString answerOne;
    QString answerTwo;
    QString answerThree;

    MARLO_MODEL(SaveQuestion, Marlo, questionOne, questionTwo, questionThree, questionOneIndex,
                questionTwoIndex, questionThreeIndex, answerOne, answerTwo, answerThree)
};
