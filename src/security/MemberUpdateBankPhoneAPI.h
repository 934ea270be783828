#pragma once

#include "network/KXRequest.h"

// The change of the bank's reserved phone: the new number's digits and the digest of the
// safe password, sent as given.
class MemberUpdateBankPhoneAPI final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MemberUpdateBankPhoneAPI)
public:
    MemberUpdateBankPhoneAPI(const QString &phone, const QString &safePassword);

    QString requestUrl() const override { return QStringLiteral("tuMemberUpdateBankPhone.tuhtml"); }
    KXParameters requestParameters() const override;

    QString phone() const { return m_phone; }
    QString safePassword() const { return m_safePassword; }

private:
    const QString m_phone;
    const QString m_safePassword;
};
