#pragma once

#include "network/OrderDivisionList.h"
#include "network/Marlo.h"

// The reply of "tuOrderDivisionInFreeMarketList.tuhtml": one page of the free market.
class OrderDivisionInFreeMarketListModel final : public Marlo
{
public:
    QString result;
    QString info;
    qint64 pageNumber = 0; // the page delivered
    qint64 countPerPage = 0;
    qint64 totalPage = 0; // the number of pages
    QList<OrderDivisionList> orderDivisionList;

    MARLO_MODEL(OrderDivisionInFreeMarketListModel, Marlo, result, info, pageNumber, countPerPage, totalPage, orderDivisionList)
};
