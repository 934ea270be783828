/*
 * Builds the second forgotten-password query from the member id that the first step returned and
 * the three answers. The positional keys carry the order: p1 is the member, and p2 to p4 are the
 * answers to questions one to three. Swapping constructor arguments therefore swaps answers
 * without any error at this point.
 */
#include "MemberForgetPasswordSecondAPI.h"

MemberForgetPasswordSecondAPI::MemberForgetPasswordSecondAPI(const QString &memberId, const QString &answerOne,
                                                             const QString &answerTwo, const QString &answerThree)
    : _memberId(memberId)
    , _answerOne(answerOne)
    , _answerTwo(answerTwo)
    , _answerThree(answerThree)
{
}

KXParameters MemberForgetPasswordSecondAPI::requestParameters() const
{
    KXParameters parameters;
    parameters.setObjectOrNull(QStringLiteral("20160118"), QStringLiteral("interfaceVersion"));
    parameters.setObjectOrNull(_memberId, QStringLiteral("p1"));
    parameters.setObjectOrNull(_answerOne, QStringLiteral("p2"));
    parameters.setObjectOrNull(_answerTwo, QStringLiteral("p3"));
    parameters.setObjectOrNull(_answerThree, QStringLiteral("p4"));
    return parameters;
}
