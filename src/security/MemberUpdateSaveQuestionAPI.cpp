/*
 * Builds the security-question change request from a copied form. The form's fields map to p1 to
 * p7 as stored, with no hashing here.
 */
#include "MemberUpdateSaveQuestionAPI.h"

MemberUpdateSaveQuestionAPI::MemberUpdateSaveQuestionAPI(const UpdateQuestionForm &questionForm)
    : m_questionForm(questionForm)
{
}

KXParameters MemberUpdateSaveQuestionAPI::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160125"), QStringLiteral("interfaceVersion"));
    // All three question ids come first, as p1 to p3, then the answers as p4 to p6 in the same
    // order, so the nth answer pairs with the nth id.
    parameters.setObjectOrNull(m_questionForm.questionOneId, QStringLiteral("p1"));
    parameters.setObjectOrNull(m_questionForm.questionTwoId, QStringLiteral("p2"));
    parameters.setObjectOrNull(m_questionForm.questionThreeId, QStringLiteral("p3"));
    parameters.setObjectOrNull(m_questionForm.answerOne, QStringLiteral("p4"));
    parameters.setObjectOrNull(m_questionForm.answerTwo, QStringLiteral("p5"));
    parameters.setObjectOrNull(m_questionForm.answerThree, QStringLiteral("p6"));
    // The safe password goes last, as the form holds it.
    parameters.setObjectOrNull(m_questionForm.safePassword, QStringLiteral("p7"));
    return parameters;
}
