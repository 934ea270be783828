/*
 * Holds one parsed page of past draws: the page number, the rows per page, the page count and that
 * page's records.
 */
#pragma once

#include "LuckyDrawHistoryList.h"
#include "network/BaseModel.h"

// Reply of LuckyDrawHistoryListForMeApi.
class LuckyDrawHistoryListForMeModel final : public BaseModel
{
public:
    int pageNumber = 0;
    int countPerPage = 0;
    int totalPage = 0;
    QList<LuckyDrawHistoryList> luckyDrawHistoryList;

    MARLO_MODEL(LuckyDrawHistoryListForMeModel, BaseModel, pageNumber, countPerPage, totalPage, luckyDrawHistoryList)
};
