/*
 * Declares the signature update request: its endpoint path and a signature fixed at construction,
 * which requestParameters reads.
 */
#pragma once

#include "network/KXRequest.h"

// The new personal signature, exactly as typed.
class MemberUpdateSignatureApi final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MemberUpdateSignatureApi)
public:
    explicit MemberUpdateSignatureApi(const QString &sign);

    QString requestUrl() const override { return QStringLiteral("tuMemberUpdateSignature.tuhtml"); }
    KXParameters requestParameters() const override;

    QString sign() const { return m_sign; }

private:
    // Const, so the signature sent cannot change after construction.
    const QString m_sign;
};
