#pragma once

#include <QString>

// What the invitation form hands to its screen. The passwords are the typed texts: the
// request hashes them.
struct InviteFriendForm
{
    QString recommedMemberId;
    QString loginNumber;
    QString loginPwd;
    QString safePwd;
    QString phoneNumber; // digits only
};
