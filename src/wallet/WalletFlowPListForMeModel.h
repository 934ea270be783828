/*
 * The deserialized reply for one page of P wallet bookings; MARLO_MODEL names each field it maps,
 * and walletFlowPList holds the page's rows.
 */
#pragma once

#include "WalletFlowPList.h"

// One page of the P wallet's bookings ("tuWalletFlowPListForMe.tuhtml").
class WalletFlowPListForMeModel final : public Marlo
{
public:
    QString result;
    QString info;
    int pageNumber = 0;
    int countPerPage = 0;
    int totalPage = 0;
    QList<WalletFlowPList> walletFlowPList;

    MARLO_MODEL(WalletFlowPListForMeModel, Marlo, result, info, pageNumber, countPerPage, totalPage,
                walletFlowPList)
};
