#pragma once

#include <QString>

// Taps on the receiver's block of a taken-over order, each with the stored value (not the
// grouped text on show). Every method is optional: the defaults do nothing. Implemented by
// a QObject, held weakly by the block.
class TakeoverHarvestDetialViewDelegate
{
public:
    virtual ~TakeoverHarvestDetialViewDelegate() = default;
    virtual void dialTelephone(const QString &number) { Q_UNUSED(number); }
    virtual void dialParentTelephone(const QString &number) { Q_UNUSED(number); }
    virtual void copyAlipayNumber(const QString &account) { Q_UNUSED(account); }
    virtual void copyBankNumber(const QString &cardNumber) { Q_UNUSED(cardNumber); }
};
