#pragma once

#include <QtGlobal>

// The payer's taps on a payout order card and its action row, each with the row index the
// host gave. Every method is optional: the defaults do nothing. Implemented by a QObject.
class DetailPayoutProtocol
{
public:
    virtual ~DetailPayoutProtocol() = default;
    virtual void harvestPhoneButtonDidOnclick(qint64 index) { Q_UNUSED(index); }
    virtual void harvestParentPhoneButtonDidOnclick(qint64 index) { Q_UNUSED(index); }
    virtual void payAlipayAccountDidCopyed(qint64 index) { Q_UNUSED(index); }
    virtual void payBankCardNumberDidCopyed(qint64 index) { Q_UNUSED(index); }
    virtual void payTheConversationButtonDidonclick(qint64 index) { Q_UNUSED(index); }
    virtual void payTheEvaluateButtonDidonclick(qint64 index) { Q_UNUSED(index); }
    virtual void payTheReportButtonDidonclick(qint64 index) { Q_UNUSED(index); }
    virtual void payTheAppealButtonDidonclick(qint64 index) { Q_UNUSED(index); }
    virtual void payTheConfirmButtonDidonclick(qint64 index) { Q_UNUSED(index); }
};
