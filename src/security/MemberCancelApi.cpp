/*
 * Builds the account-cancellation request. The constructor copies the model's eight strings into
 * const fields. requestParameters then lays them out as p1 to p8 after the interface version,
 * hashing only the safe password.
 */
#include "MemberCancelApi.h"

#include "session/Encrypt.h"

// Copies each field, so later edits to the model do not change what is sent.
MemberCancelApi::MemberCancelApi(const MemberCancelModel &model)
    : m_theSecutityPassword(model.theSecutityPassword), m_theQuestionNumber_1(model.theQuestionNumber_1),
      m_theAnswerNumber_1(model.theAnswerNumber_1), m_theIndentyNumber(model.theIndentyNumber),
      m_theQuestionNumber_2(model.theQuestionNumber_2), m_theAnswerNumber_2(model.theAnswerNumber_2),
      m_theQuestionNumber_3(model.theQuestionNumber_3), m_theAnswerNumber_3(model.theAnswerNumber_3)
{
}

KXParameters MemberCancelApi::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160407"), QStringLiteral("interfaceVersion"));
    // A null password stays null instead of becoming the digest of an empty string; an empty but
    // non-null one is still hashed.
    parameters.setObjectOrNull(m_theSecutityPassword.isNull() ? QString()
                                                              : Encrypt::md5Encrypt(m_theSecutityPassword),
                               QStringLiteral("p1"));
    // The key order interleaves questions and answers, with the ID text between the first and
    // second pair.
    parameters.setObjectOrNull(m_theQuestionNumber_1, QStringLiteral("p2"));
    parameters.setObjectOrNull(m_theAnswerNumber_1, QStringLiteral("p3"));
    parameters.setObjectOrNull(m_theIndentyNumber, QStringLiteral("p4"));
    parameters.setObjectOrNull(m_theQuestionNumber_2, QStringLiteral("p5"));
    parameters.setObjectOrNull(m_theAnswerNumber_2, QStringLiteral("p6"));
    parameters.setObjectOrNull(m_theQuestionNumber_3, QStringLiteral("p7"));
    parameters.setObjectOrNull(m_theAnswerNumber_3, QStringLiteral("p8"));
    return parameters;
}
