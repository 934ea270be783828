#pragma once

#include <QString>

// What the account cancellation sends, as the member typed it (the safe password plain:
// the request hashes it).
struct MemberCancelModel
{
    QString theSecutityPassword;
    QString theQuestionNumber_1;
    QString theAnswerNumber_1;
    QString theIndentyNumber;
    QString theQuestionNumber_2;
    QString theAnswerNumber_2;
    QString theQuestionNumber_3;
    QString theAnswerNumber_3;
};
