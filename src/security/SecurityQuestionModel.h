#pragma once

#include <QString>

// One of the member's saved security questions as the chooser offers it.
struct SecurityQuestionModel
{
    QString theName; // the question text
    QString theId;   // its id, as the member record holds it
};
