#pragma once

#include "network/KXRequest.h"

// Asks whether a card and its reserved phone may be used ("tMemberActivateCheckFirst.thtml").
class MemberActivateCheckFirstApi final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MemberActivateCheckFirstApi)
public:
    MemberActivateCheckFirstApi(const QString &bankNumber, const QString &phone);

    QString requestUrl() const override { return QStringLiteral("tMemberActivateCheckFirst.thtml"); }
    KXParameters requestParameters() const override;

private:
    const QString _theBankNumber;
    const QString _thePhoneNumber;
};
