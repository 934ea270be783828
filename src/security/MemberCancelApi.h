#pragma once

#include "MemberCancelModel.h"

#include "network/KXRequest.h"

// The cancellation of the account. It takes the safe password plain and sends its
// digest; the reply is not read.
class MemberCancelApi final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MemberCancelApi)
public:
    explicit MemberCancelApi(const MemberCancelModel &model);

    QString requestUrl() const override { return QStringLiteral("tuMemberCancel.tuhtml"); }
    KXParameters requestParameters() const override;

private:
    const QString m_theSecutityPassword;
    const QString m_theQuestionNumber_1;
    const QString m_theAnswerNumber_1;
    const QString m_theIndentyNumber;
    const QString m_theQuestionNumber_2;
    const QString m_theAnswerNumber_2;
    const QString m_theQuestionNumber_3;
    const QString m_theAnswerNumber_3;
};
