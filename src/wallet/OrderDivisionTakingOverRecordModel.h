#pragma once

#include "network/Marlo.h"
#include "network/OrderDivisionList.h"

// One page of the member's orders the member took over ("tuOrderDivisionTakingOverRecord.tuhtml").
class OrderDivisionTakingOverRecordModel final : public Marlo
{
public:
    QString result;
    QString info;
    int pageNumber = 0;
    int countPerPage = 0;
    int totalPage = 0;
    QList<OrderDivisionList> orderDivisionList;

    MARLO_MODEL(OrderDivisionTakingOverRecordModel, Marlo, result, info, pageNumber, countPerPage, totalPage,
                orderDivisionList)
};
