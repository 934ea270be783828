#pragma once

#include <QString>

// The security-questions change as it is sent: three question ids with their answers (as
// typed) and the safe password's digest.
struct UpdateQuestionForm
{
    QString questionOneId;
    QString answerOne;
    QString questionTwoId;
    QString answerTwo;
    QString questionThreeId;
    QString answerThree;
    QString safePassword; // md5Encrypt of the typed safe password
};
