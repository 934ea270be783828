#pragma once

#include "FeedbackList.h"

#include "network/BaseModel.h"

// Reply of FeedbackListForMeApi: one page of the member's feedback.
class FeedbackListForMeModel final : public BaseModel
{
public:
    int pageNumber = 0;
    int countPerPage = 0;
    int totalPage = 0;
    QList<FeedbackList> feedbackList;

    MARLO_MODEL(FeedbackListForMeModel, BaseModel, pageNumber, countPerPage, totalPage, feedbackList)
};
