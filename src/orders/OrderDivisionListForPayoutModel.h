#pragma once

#include "network/OrderDivisionForPayoutListModel.h"
#include "orders/WalletPayoutList.h"
#include "network/Marlo.h"

#include <optional>

// The reply of "tuOrderDivisionListForPayout.tuhtml": the orders of one share application.
class OrderDivisionListForPayoutModel final : public Marlo
{
public:
    QString result;
    QString info;
    QList<OrderDivisionForPayoutListModel> orderDivisionForPayoutList; // in the server's order
    std::optional<WalletPayoutList> walletPayout; // the application itself, refreshed

    MARLO_MODEL(OrderDivisionListForPayoutModel, Marlo, result, info, orderDivisionForPayoutList, walletPayout)
};
