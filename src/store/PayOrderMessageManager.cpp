/*
 * Ties the request tally to the payout table's single instance. The tally is loaded for whoever is
 * logged in when the instance is first requested.
 */
#include "PayOrderMessageManager.h"

#include "PayOrderDBHelper.h"

PayOrderMessageManager::PayOrderMessageManager()
    : OrderRequestMessageManager(PayOrderDBHelper::shareInstance())
{
    reloadData();
}

PayOrderMessageManager *PayOrderMessageManager::shareInstance()
{
    static PayOrderMessageManager instance;
    return &instance;
}

PayOrderDBHelper *PayOrderMessageManager::thePayOrderDBHelper() const
{
    return static_cast<PayOrderDBHelper *>(table());
}
