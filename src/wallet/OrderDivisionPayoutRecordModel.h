/*
 * Holds one decoded page of the payout-record reply, built from its JSON object: the result and
 * info texts, the paging numbers and that page's orders.
 */
#pragma once

#include "network/Marlo.h"
#include "network/OrderDivisionList.h"

// One page of the member's finished share orders ("tuOrderDivisionPayoutRecord.tuhtml").
class OrderDivisionPayoutRecordModel final : public Marlo
{
public:
    QString result;
    QString info;
    int pageNumber = 0;
    int countPerPage = 0;
    int totalPage = 0;
    QList<OrderDivisionList> orderDivisionList;

    MARLO_MODEL(OrderDivisionPayoutRecordModel, Marlo, result, info, pageNumber, countPerPage, totalPage,
                orderDivisionList)
};
