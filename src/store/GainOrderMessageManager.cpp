/*
 * Binds the harvest-request counts to the harvest table and loads them on first use.
 */
#include "GainOrderMessageManager.h"

#include "GainOrderDBHelper.h"

GainOrderMessageManager::GainOrderMessageManager()
    : OrderRequestMessageManager(GainOrderDBHelper::shareInstance())
{
    // Counts are loaded here, so the first shareInstance call reads the table.
    reloadData();
}

GainOrderMessageManager *GainOrderMessageManager::shareInstance()
{
    static GainOrderMessageManager instance;
    return &instance;
}

GainOrderDBHelper *GainOrderMessageManager::theGainOrderDBHelper() const
{
    return static_cast<GainOrderDBHelper *>(table());
}
