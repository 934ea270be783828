#pragma once

#include "network/Marlo.h"

// The short record of another member, as a look-up by login code returns it.
class ToMember final : public Marlo
{
public:
    QString memberId;
    QString realName;
    QString theName;
    QString headImagePath; // server path
    QString loginCode;

    MARLO_MODEL(ToMember, Marlo, memberId, realName, theName, headImagePath, loginCode)
};
