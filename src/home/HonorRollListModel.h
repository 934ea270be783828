/*
 * Paging counters and the member rows of one honour roll reply, all named in MARLO_MODEL.
 */
#pragma once

#include "HonorRollList.h"
#include "network/BaseModel.h"

// Reply of HonorRollListApi.
class HonorRollListModel final : public BaseModel
{
public:
    int pageNumber = 0;
    int countPerPage = 0;
    int totalPage = 0;
    QList<HonorRollList> honorRollList;

    MARLO_MODEL(HonorRollListModel, BaseModel, pageNumber, countPerPage, totalPage, honorRollList)
};
