#pragma once

#include "network/Marlo.h"

// The member a recommender look-up found.
class Recommender final : public Marlo
{
public:
    QString memberId;
    QString realName;
    QString theName; // nick name
    QString loginCode;

    MARLO_MODEL(Recommender, Marlo, memberId, realName, theName, loginCode)
};
