#pragma once

// Told which header-bar button the member picked: 0 payout, 1 harvest, 2 takeover.
class AccountManagerHeaderBarDelegate
{
public:
    virtual ~AccountManagerHeaderBarDelegate() = default;
    virtual void accountManagerHeaderBarDinOnclick(int index) = 0;
};
