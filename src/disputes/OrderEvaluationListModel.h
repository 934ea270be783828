/*
 * Filled from the list reply by the Marlo model macro; the list screen appends orderEvaluationList
 * and reads pageNumber and totalPage to decide whether another page exists.
 */
#pragma once

#include "OrderEvaluationList.h"

#include <QList>

// One page of a member's evaluations.
class OrderEvaluationListModel final : public Marlo
{
public:
    QString result;
    QString info;
    qint64 pageNumber = 0;
    qint64 countPerPage = 0;
    qint64 totalPage = 0;
    QList<OrderEvaluationList> orderEvaluationList;

    MARLO_MODEL(OrderEvaluationListModel, Marlo, result, info, pageNumber, countPerPage, totalPage,
                orderEvaluationList)
};
