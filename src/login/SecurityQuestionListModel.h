/*
 * Maps the question-list reply onto result, info and questionList; SelectQuestionController reads
 * questionList only after isValid passes.
 */
#pragma once

#include "QuestionList.h"

#include "network/Marlo.h"

// The reply of "tSecurityQuestionList.thtml".
class SecurityQuestionListModel final : public Marlo
{
public:
    QString result;
    QString info;
    QList<QuestionList> questionList;

    MARLO_MODEL(SecurityQuestionListModel, Marlo, result, info, questionList)
};
