/*
 * Declares the request that posts an area code, a phone number and a verification code. The three
 * values are fixed at construction and read back through const getters.
 */
#pragma once

#include "network/KXRequest.h"

// Checks a texted verification code for an area code and phone
// ("tuCheckICodeForPhoneNumber.tuhtml").
class CheckICodeForPhoneNumberApi final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CheckICodeForPhoneNumberApi)
public:
    CheckICodeForPhoneNumberApi(const QString &areaCode, const QString &phone, const QString &icode);

    QString requestUrl() const override { return QStringLiteral("tuCheckICodeForPhoneNumber.tuhtml"); }
    KXParameters requestParameters() const override;

    QString areaCode() const { return m_areaCode; }
    QString phoneNumber() const { return m_phoneNumber; }
    QString iCode() const { return m_iCode; }

private:
    // Const, so the request's parameters cannot change after it is created.
    const QString m_areaCode;
    const QString m_phoneNumber;
    const QString m_iCode;
};
