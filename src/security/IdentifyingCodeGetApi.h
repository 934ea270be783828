#pragma once

#include "network/KXRequest.h"

// Asks the service to text a verification code to a phone ("tuIdentifyingCodeGet.tuhtml").
class IdentifyingCodeGetApi final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IdentifyingCodeGetApi)
public:
    explicit IdentifyingCodeGetApi(const QString &phoneNumber);

    QString requestUrl() const override { return QStringLiteral("tuIdentifyingCodeGet.tuhtml"); }
    KXParameters requestParameters() const override;

    QString phoneNumber() const { return m_phoneNumber; }

private:
    const QString m_phoneNumber;
};
