/*
 * Builds the safe-password change request from four strings, which are stored at construction and
 * sent as p1 to p4 without change.
 */
#include "MemberUpdatePayPasswordAPI.h"

MemberUpdatePayPasswordAPI::MemberUpdatePayPasswordAPI(const QString &identityNumber,
                                                       const QString &questionId, const QString &answer,
                                                       const QString &newSafePassword)
    : m_identityNumber(identityNumber), m_questionId(questionId), m_answer(answer),
      m_newSafePassword(newSafePassword)
{
}

KXParameters MemberUpdatePayPasswordAPI::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160322"), QStringLiteral("interfaceVersion"));
    parameters.setObjectOrNull(m_identityNumber, QStringLiteral("p1"));
    // ModifySafePasswordVC passes the chosen question's id here, never its displayed name.
    parameters.setObjectOrNull(m_questionId, QStringLiteral("p2"));
    parameters.setObjectOrNull(m_answer, QStringLiteral("p3"));
    // The new safe password is not hashed here, so the caller decides its form.
    parameters.setObjectOrNull(m_newSafePassword, QStringLiteral("p4"));
    return parameters;
}
