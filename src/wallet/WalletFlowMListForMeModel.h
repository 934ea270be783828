/*
 * The deserialized reply for one page of M wallet bookings; MARLO_MODEL names each field it maps,
 * and walletFlowMList holds the page's rows.
 */
#pragma once

#include "WalletFlowMList.h"

// One page of the M wallet's bookings ("tuWalletFlowMListForMe.tuhtml").
class WalletFlowMListForMeModel final : public Marlo
{
public:
    QString result;
    QString info;
    int pageNumber = 0;
    int countPerPage = 0;
    int totalPage = 0;
    QList<WalletFlowMList> walletFlowMList;

    MARLO_MODEL(WalletFlowMListForMeModel, Marlo, result, info, pageNumber, countPerPage, totalPage,
                walletFlowMList)
};
