#pragma once

#include "network/KXRequest.h"

// Second step of a forgotten password ("tMemberForgetPasswordSecond.thtml"): the member
// of the first step and the three answers, in plain text as typed.
class MemberForgetPasswordSecondAPI final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MemberForgetPasswordSecondAPI)
public:
    MemberForgetPasswordSecondAPI(const QString &memberId, const QString &answerOne, const QString &answerTwo,
                                  const QString &answerThree);

    QString requestUrl() const override { return QStringLiteral("tMemberForgetPasswordSecond.thtml"); }
    KXParameters requestParameters() const override;

private:
    const QString _memberId;
    const QString _answerOne;
    const QString _answerTwo;
    const QString _answerThree;
};
