#pragma once

#include <QColor>
#include <QString>

class OrderRequestMessageManager;

// What differs between the payout and the harvest request lists and cells.
struct AccountRequestSide
{
    enum Kind { Payout, Harvest };

    Kind kind = Payout;

    static AccountRequestSide payout() { return {Payout}; }
    static AccountRequestSide harvest() { return {Harvest}; }

    bool isPayout() const { return kind == Payout; }
    // The store of this side's order notifications.
    OrderRequestMessageManager *messageManager() const;
    // "分享数额：" or "收获数额：".
    QString amountTitle() const;
    // The countdown block's background: "ico_state_bg1" or "ico_state_bg2".
    QString processBackgroundImage() const;
    // The completed card's strip and tag.
    QColor completeColor() const;
    double processBadgeRadius() const { return kind == Payout ? 7 : 6; }
};
