#pragma once

#include "network/KXRequest.h"

// Asks whether the e-mail address and the payment-service account may be used
// ("tMemberActivateCheckSecond.thtml").
class MemberActivateCheckSecondApi final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MemberActivateCheckSecondApi)
public:
    MemberActivateCheckSecondApi(const QString &email, const QString &alipayAccount);

    QString requestUrl() const override { return QStringLiteral("tMemberActivateCheckSecond.thtml"); }
    KXParameters requestParameters() const override;

private:
    const QString theEmail;
    const QString theAlipayAccount;
};
