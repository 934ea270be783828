#pragma once

#include <QString>

// Told by the bank-phone screen of a successful change.
class BankRecommendPhoneVCDelegate
{
public:
    virtual ~BankRecommendPhoneVCDelegate() = default;
    // The new number as it was sent: digits only.
    virtual void changeBankPhone(const QString &phone) { (void)phone; }
};
