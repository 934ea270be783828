#pragma once

#include "network/KXRequest.h"

// The bank list for the card's bank. ("tBankList.thtml")
class BankListAPI final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BankListAPI)
public:
    BankListAPI() = default;

    QString requestUrl() const override { return QStringLiteral("tBankList.thtml"); }
    KXParameters requestParameters() const override;
};
