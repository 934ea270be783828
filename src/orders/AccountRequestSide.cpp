/*
 * Maps the payout or harvest side to its notification store, amount caption, countdown background
 * and completion colour; every choice tests only for Payout, so any other kind gets the harvest
 * value.
 */
#include "AccountRequestSide.h"

#include "store/GainOrderMessageManager.h"
#include "store/PayOrderMessageManager.h"

OrderRequestMessageManager *AccountRequestSide::messageManager() const
{
    if (kind == Payout)
        return PayOrderMessageManager::shareInstance();
    return GainOrderMessageManager::shareInstance();
}

QString AccountRequestSide::amountTitle() const
{
    return kind == Payout ? QStringLiteral("分享数额：") : QStringLiteral("收获数额：");
}

QString AccountRequestSide::processBackgroundImage() const
{
    return kind == Payout ? QStringLiteral("ico_state_bg1") : QStringLiteral("ico_state_bg2");
}

QColor AccountRequestSide::completeColor() const
{
    return kind == Payout ? QColor(78, 198, 120) : QColor(34, 174, 255);
}
