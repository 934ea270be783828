#pragma once

#include "network/OrderDivisionList.h"

#include <QString>
#include <memory>

// What a row of a taken-over order reports; both methods are optional.
class HasTakenoverOrderCellDelegate
{
public:
    virtual ~HasTakenoverOrderCellDelegate() = default;
    // The number as stored, not the grouped text shown.
    virtual void dialTelephone(const QString &phoneNumber) { Q_UNUSED(phoneNumber); }
    virtual void checkTakeoverDetailWithOrderModel(const std::shared_ptr<OrderDivisionList> &order) { Q_UNUSED(order); }
};
