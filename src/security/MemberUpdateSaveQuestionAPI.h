#pragma once

#include "UpdateQuestionForm.h"

#include "network/KXRequest.h"

// The change of the three security questions: ids, answers and the safe password's
// digest, sent as given.
class MemberUpdateSaveQuestionAPI final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MemberUpdateSaveQuestionAPI)
public:
    explicit MemberUpdateSaveQuestionAPI(const UpdateQuestionForm &questionForm);

    QString requestUrl() const override { return QStringLiteral("tuMemberUpdateSaveQuestion.tuhtml"); }
    KXParameters requestParameters() const override;

    const UpdateQuestionForm &questionForm() const { return m_questionForm; }

private:
    const UpdateQuestionForm m_questionForm;
};
