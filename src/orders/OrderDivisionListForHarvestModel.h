#pragma once

#include "network/OrderDivisionForHarvestListModel.h"
#include "orders/WalletHarvestList.h"
#include "network/Marlo.h"

#include <optional>

// The reply of "tuOrderDivisionListForHarvest.tuhtml": the orders of one harvest application.
class OrderDivisionListForHarvestModel final : public Marlo
{
public:
    QString result;
    QString info;
    QList<OrderDivisionForHarvestListModel> orderDivisionForHarvestList; // in the server's order
    std::optional<WalletHarvestList> walletHarvest; // the application itself, refreshed

    MARLO_MODEL(OrderDivisionListForHarvestModel, Marlo, result, info, orderDivisionForHarvestList, walletHarvest)
};
