#pragma once

#include "network/Marlo.h"

// The reply of "tuOrderReportAdd.tuhtml"; info is the success message.
class OrderReportAddModel final : public Marlo
{
public:
    QString result;
    QString info;

    MARLO_MODEL(OrderReportAddModel, Marlo, result, info)
};
