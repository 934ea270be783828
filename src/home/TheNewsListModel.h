/*
 * Holds one page of the news reply: the page number, rows per page, page count and the page's news
 * rows, all listed in MARLO_MODEL.
 */
#pragma once

#include "NewsList.h"
#include "network/BaseModel.h"

// Reply of TheNewsListApi.
class TheNewsListModel final : public BaseModel
{
public:
    int pageNumber = 0;
    int countPerPage = 0;
    int totalPage = 0;
    QList<NewsList> theNewsList;

    MARLO_MODEL(TheNewsListModel, BaseModel, pageNumber, countPerPage, totalPage, theNewsList)
};
