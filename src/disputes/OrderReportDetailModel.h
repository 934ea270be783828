/*
 * orderReport is optional, so a reader checks that it holds a report before reading it.
 */
#pragma once

#include "OrderReport.h"

#include "network/BaseModel.h"

#include <optional>

// The reply of "tuOrderReportDetai.tuhtml".
class OrderReportDetailModel final : public BaseModel
{
public:
    std::optional<OrderReport> orderReport;

    MARLO_MODEL(OrderReportDetailModel, BaseModel, orderReport)
};
