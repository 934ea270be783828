#pragma once

#include <QString>

// What an order record row tells the screen that shows it. Implemented by a QObject
// subclass (the record screens), held weakly by the cells.
class FinanceDetailRecordProtocol
{
public:
    virtual ~FinanceDetailRecordProtocol() = default;

    // Optional: the row's call button was tapped, with the record's phone number as it
    // came. The default does nothing.
    virtual void dialTelephone(const QString &phoneNumber) { Q_UNUSED(phoneNumber); }
};
