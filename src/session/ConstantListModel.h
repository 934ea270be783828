#pragma once

#include "network/Marlo.h"

// Reply of ConstantListAPI.
class ConstantListModel final : public Marlo
{
public:
    QString result;
    QString info;
    QStringList feedbackTypeList;    // offered by the customer-service form
    QStringList orderReportTypeList; // offered when an order is reported

    MARLO_MODEL(ConstantListModel, Marlo, result, info, feedbackTypeList, orderReportTypeList)
};
