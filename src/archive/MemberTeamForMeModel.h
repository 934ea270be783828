#pragma once

#include "network/Marlo.h"

#include <optional>

// A member of the logged-in member's team, as the team reply names it.
class UnderLevelMember final : public Marlo
{
public:
    QString realName;
    QString theName;   // nickname
    QString loginCode;

    MARLO_MODEL(UnderLevelMember, Marlo, realName, theName, loginCode)
};

// One first-level member with the members directly under it.
class MemberTeam final : public Marlo
{
public:
    std::optional<UnderLevelMember> underOneLevelMember;
    QList<UnderLevelMember> underTwoLevelList;

    MARLO_MODEL(MemberTeam, Marlo, underOneLevelMember, underTwoLevelList)
};

// The reply of "tuMemberTeamForMe.tuhtml": the team in the server's order.
class MemberTeamForMeModel final : public Marlo
{
public:
    QString result;
    QString info;
    QList<MemberTeam> team;

    MARLO_MODEL(MemberTeamForMeModel, Marlo, result, info, team)
};
