#pragma once

#include "network/OrderDivisionList.h"

#include <QString>
#include <memory>

// What a free-market row reports; both methods are optional.
class FreeMarketCellDelegate
{
public:
    virtual ~FreeMarketCellDelegate() = default;
    // The number as stored, not the grouped text shown.
    virtual void dialTelephone(const QString &phoneNumber) { Q_UNUSED(phoneNumber); }
    virtual void takeoverOrderWithOrderModel(const std::shared_ptr<OrderDivisionList> &order) { Q_UNUSED(order); }
};
